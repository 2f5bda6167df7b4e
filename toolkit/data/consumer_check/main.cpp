// Writes and reads back one value through the data library, as a consumer project would.
#include "toolkit/data/streams/tq_byte_stream.h"

#include <cstdint>
#include <vector>

int main() {
    std::vector<std::uint8_t> bytes;
    Kestrov::Utilities::BytesUtils::TqByteStream stream(bytes);
    stream.setWriting(true);
    std::int32_t value = 7;
    stream.Serialize(value);
    stream.setReading(true);
    std::int32_t back = 0;
    stream.Serialize(back);
    return back == 7 ? 0 : 1;
}
