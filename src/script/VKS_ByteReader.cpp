#include "script/VKS_ByteReader.h"

#include "platform/clr/Exceptions.h"

namespace gs {

void VKS_ByteReader::Need(std::size_t count) const {
    if (count > size_ - pos_) throw IOException(String("Unable to read beyond the end of the stream."));
}

uint8_t VKS_ByteReader::ReadU8() {
    Need(1);
    return data_[pos_++];
}

uint16_t VKS_ByteReader::ReadU16() {
    Need(2);
    uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

uint32_t VKS_ByteReader::ReadU32() {
    Need(4);
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | data_[pos_ + static_cast<std::size_t>(i)];
    pos_ += 4;
    return v;
}

std::string_view VKS_ByteReader::ReadBytes(std::size_t count) {
    Need(count);
    std::string_view v(reinterpret_cast<const char*>(data_) + pos_, count);
    pos_ += count;
    return v;
}

}  // namespace gs
