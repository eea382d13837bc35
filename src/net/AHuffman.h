#pragma once
// Adaptive Huffman coder: sender and receiver each keep one coder per direction for the
// whole connection, so a byte's code depends on every byte coded before it.
#include <array>
#include <cstdint>
#include <vector>

namespace gs {

class AHuffman {
public:
    static constexpr int AH_CODE_MAX = 256;
    static constexpr int AH_CODE_MAX_LEN = 32;
    static constexpr int AH_TABLE_SIZE = 513;
    static constexpr int AH_BUFFER_EXTEND = 512;
    static constexpr uint32_t UINT32_MAX_VALUE = 4294967295u;

    struct Node {
        uint8_t storeValue = 0;
        uint32_t count = 0;
        uint16_t left = 0;
        uint16_t right = 0;
        uint16_t parent = 0;
    };

    AHuffman();

    // Codes inSize bytes into outData. On entry outSize is the room; on success it becomes
    // the bytes produced. A failed call leaves outSize unchanged (the tree may have moved).
    bool Encode(const uint8_t* inData, uint16_t inSize, uint8_t* outData, uint16_t& outSize);
    // Decodes inSize bytes; outSize is the room on entry and the bytes produced on return.
    bool Decode(const uint8_t* inData, uint16_t inSize, uint8_t* outData, uint16_t& outSize);

    // Output scratch used by the filter in place of a new array.
    std::vector<uint8_t> m_DefaultDestData;

    uint16_t NYT() const noexcept { return m_NYT; }
    const Node& TreeNode(int i) const { return m_tree[static_cast<std::size_t>(i)]; }

private:
    bool UpdateTree(uint8_t tempValue, uint16_t current);
    int PathOf(uint16_t node);   // fills m_code leaf-first; returns the length

    uint16_t m_NYT = 0;
    std::array<uint16_t, AH_CODE_MAX> m_indice{};
    std::array<uint8_t, AH_CODE_MAX_LEN + 1> m_code{};
    std::array<Node, AH_TABLE_SIZE> m_tree{};
};

}  // namespace gs
