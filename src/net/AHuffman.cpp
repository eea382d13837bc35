/*
 * Codes a byte stream with a Huffman tree that grows and reorders itself after each byte. The tree
 * lives in one array with the root at index 0 and a special leaf, m_NYT, for values not seen yet;
 * such a value is sent as that leaf's code followed by its eight raw bits. Encode and Decode both
 * call UpdateTree after each byte, so two coders stay in step as long as they process the same
 * bytes in the same order. Bits fill each coded byte from the lowest upwards.
 */
#include "net/AHuffman.h"

#include <string>
#include <utility>

#include "net/NetText.h"
#include "platform/clr/Exceptions.h"
#include "platform/clr/Log.h"

namespace gs {

AHuffman::AHuffman() : m_DefaultDestData(61440) {}

// Climbs from the node to the root, so the last code bit comes first and callers read m_code
// backwards. The root itself gives length 0: in a fresh tree the first byte goes out without a
// code.
int AHuffman::PathOf(uint16_t node) {
    int n = 0;
    while (node != 0) {
        if (n >= AH_CODE_MAX_LEN + 1) throw IndexOutOfRangeException();
        uint16_t parent = m_tree[node].parent;
        m_code[static_cast<std::size_t>(n++)] = m_tree[parent].right == node ? 1 : 0;
        node = parent;
    }
    return n;
}

bool AHuffman::Encode(const uint8_t* in, uint16_t inSize, uint8_t* out, uint16_t& outSize) {
    const uint32_t room = outSize;
    if (room == 0) return false;
    out[0] = 0;
    if (inSize == 0) {
        outSize = 0;
        return true;
    }
    uint32_t bytePos = 0;
    uint32_t bitPos = 0;
    for (uint32_t k = 0; k < inSize; ++k) {
        const uint8_t v = in[k];
        // Index 0 is the root and never a value's leaf, so 0 in m_indice can mark an unseen value.
        const uint16_t current = m_indice[v] != 0 ? m_indice[v] : m_NYT;
        for (int i = PathOf(current) - 1; i >= 0; --i) {
            if (m_code[static_cast<std::size_t>(i)]) out[bytePos] |= static_cast<uint8_t>(1u << bitPos);
            if (++bitPos == 8) {
                bitPos = 0;
                // The next byte is cleared before bits are ORed into it, so output that ends on a
                // byte boundary needs one spare byte of room.
                if (++bytePos >= room) return false;
                out[bytePos] = 0;
            }
        }
        if (current == m_NYT) {
            if (bitPos == 0) {
                out[bytePos] = v;
                if (++bytePos >= room) return false;
                out[bytePos] = 0;
            } else {
                out[bytePos] |= static_cast<uint8_t>(v << bitPos);
                if (++bytePos >= room) return false;
                // With bitPos 3, the low five bits of v went into the current byte and the top
                // three start the next.
                out[bytePos] = static_cast<uint8_t>(v >> (8 - bitPos));
            }
        }
        if (!UpdateTree(v, current)) return false;
    }
    if (bitPos > 0) {
        // Pad with the leading bits of the NYT code: padding never decodes to a symbol.
        for (int i = PathOf(m_NYT) - 1; i >= 0 && bitPos < 8; --i, ++bitPos)
            if (m_code[static_cast<std::size_t>(i)]) out[bytePos] |= static_cast<uint8_t>(1u << bitPos);
        ++bytePos;
    }
    outSize = static_cast<uint16_t>(bytePos);
    return true;
}

bool AHuffman::Decode(const uint8_t* in, uint16_t inSize, uint8_t* out, uint16_t& outSize) {
    const uint32_t room = outSize;
    const uint32_t bits = 8u * inSize;
    uint32_t pos = 0;
    uint32_t produced = 0;
    auto bitAt = [&](uint32_t p) { return (in[p >> 3] >> (p & 7)) & 1u; };
    bool ok = true;
    while (pos < bits) {
        uint16_t node = 0;
        bool partial = false;
        // A node without a left child is a leaf. Running out of bits on the way down means
        // padding, which ends decoding without an error.
        while (m_tree[node].left != 0) {
            if (pos >= bits) {
                partial = true;
                break;
            }
            node = bitAt(pos++) ? m_tree[node].right : m_tree[node].left;
        }
        if (partial) break;
        uint8_t value;
        // Tested before node 0, because in a fresh tree the root is itself the leaf for unseen
        // values.
        if (node == m_NYT) {
            if (bits - pos < 8) break;
            value = 0;
            for (int b = 0; b < 8; ++b) value = static_cast<uint8_t>(value | (bitAt(pos++) << b));
        } else if (node == 0) {
            const uint32_t at = (pos == 0 ? 0 : pos - 1) >> 3;
            log::Info(net::Text("Decode Error: code " + std::to_string(in[at]), "not found"));
            ok = false;
            break;
        } else {
            value = m_tree[node].storeValue;
        }
        if (produced >= room) {
            ok = false;
            break;
        }
        out[produced++] = value;
        if (!UpdateTree(value, node)) {
            ok = false;
            break;
        }
    }
    outSize = static_cast<uint16_t>(produced);
    return ok;
}

bool AHuffman::UpdateTree(uint8_t v, uint16_t current) {
    uint16_t node = current;
    if (current == m_NYT) {
        // Each split takes two entries, so 256 distinct values end with m_NYT at 512, the last of
        // the 513 entries.
        if (current > 510) {
            log::Info(net::Text("Update Error: NYT" + std::to_string(m_NYT), "reach maximum"));
            return false;
        }
        const uint16_t leaf = static_cast<uint16_t>(current + 1);
        const uint16_t nyt = static_cast<uint16_t>(current + 2);
        // The new leaf starts with count 1, so the climb below begins at its parent, whose count
        // is still 0.
        m_tree[leaf] = Node{v, 1, 0, 0, current};
        m_tree[nyt] = Node{0, 0, 0, 0, current};
        m_tree[current].right = leaf;
        m_tree[current].left = nyt;
        m_indice[v] = leaf;
        m_NYT = nyt;
    }
    while (node != 0) {
        const uint32_t c = m_tree[node].count;
        if (c != 0) {
            uint16_t j = node;
            // Counts do not rise with the index, so this finds the lowest index that holds the
            // same count. Moving the node there first lets its count grow without breaking that
            // order. The root at index 0 is left out.
            for (int i = node - 1; i >= 1; --i) {
                if (m_tree[static_cast<std::size_t>(i)].count > c) break;
                j = static_cast<uint16_t>(i);
            }
            if (j != node && j != m_tree[node].parent) {
                Node& a = m_tree[node];
                Node& b = m_tree[j];
                // The slots keep their count and parent while their contents trade places, so the
                // children and m_indice must be pointed at the new slots.
                if (a.left != 0) {
                    m_tree[a.left].parent = j;
                    m_tree[a.right].parent = j;
                }
                if (b.left != 0) {
                    m_tree[b.left].parent = node;
                    m_tree[b.right].parent = node;
                }
                std::swap(a.left, b.left);
                std::swap(a.right, b.right);
                std::swap(a.storeValue, b.storeValue);
                if (a.left == 0) m_indice[a.storeValue] = node;
                if (b.left == 0) m_indice[b.storeValue] = j;
                node = j;
            }
        }
        m_tree[node].count += 1;
        node = m_tree[node].parent;
    }
    m_tree[0].count += 1;
    if (m_tree[0].count == UINT32_MAX_VALUE) {
        log::Info(String("Tree Count Half!"));
        // Shrinks the counts before the root's could wrap to zero. Shifting them all by the same
        // amount keeps their order, and coders that are in step reach this point at the same byte.
        for (int i = 0; i < m_NYT; ++i) m_tree[static_cast<std::size_t>(i)].count >>= 2;
    }
    return true;
}

}  // namespace gs
