// The read paths of the data library's streams over arbitrary bytes: the byte stream over an array, a
// list and a list stream, the fixed-buffer bit stream, and the list stream's seek/read/write. The first
// bytes choose the operations; the rest is the data read. Every outcome must be a value or the
// stream's own error, never a read outside the data.
#include "engine/base/error.h"
#include "toolkit/data/streams/custom_bit_streams.h"
#include "toolkit/data/streams/list_stream.h"
#include "toolkit/data/streams/tq_bit_list.h"
#include "toolkit/data/streams/tq_byte_stream.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

using Kestrov::CoreExtension::ListStream;
using Kestrov::EngineExtension::CustomBitStreams;
using Kestrov::Utilities::BytesUtils::TqBitList;
using Kestrov::Utilities::BytesUtils::TqByteStream;

// Reads one value of the kind `op` chooses.
void ReadOne(TqByteStream& stream, std::uint8_t op, std::vector<std::uint8_t>& scratch) {
    // The remainder picks one of 18 kinds: 0 to 16 are typed reads and 17 falls to the byte span.
    // Each value read is dropped; what counts is whether the call returns or throws.
    switch (op % 18) {
    case 0: {
        bool v;
        stream.Serialize(v);
        break;
    }
    case 1: {
        std::uint8_t v;
        stream.Serialize(v);
        break;
    }
    case 2: {
        char16_t v;
        stream.Serialize(v);
        break;
    }
    case 3: {
        std::int16_t v;
        stream.Serialize(v);
        break;
    }
    case 4: {
        std::uint16_t v;
        stream.Serialize(v);
        break;
    }
    case 5: {
        std::int32_t v;
        stream.Serialize(v);
        break;
    }
    case 6: {
        std::uint32_t v;
        stream.Serialize(v);
        break;
    }
    case 7: {
        std::int64_t v;
        stream.Serialize(v);
        break;
    }
    case 8: {
        std::uint64_t v;
        stream.Serialize(v);
        break;
    }
    case 9: {
        float v;
        stream.Serialize(v);
        break;
    }
    case 10: {
        double v;
        stream.Serialize(v);
        break;
    }
    case 11: {
        engine::Vector2 v;
        stream.Serialize(v);
        break;
    }
    case 12: {
        engine::Vector2Int v;
        stream.Serialize(v);
        break;
    }
    case 13: {
        engine::Vector3 v;
        stream.Serialize(v);
        break;
    }
    case 14: {
        engine::Vector3Int v;
        stream.Serialize(v);
        break;
    }
    case 15: {
        engine::Quaternion v;
        stream.Serialize(v);
        break;
    }
    case 16: {
        engine::Vector4 v;
        stream.Serialize(v);
        break;
    }
    default:
        // Only ops with remainder 17 get here, and the quotient gives the span's length: 17 asks
        // for 0 bytes, 35 for 1 and 251, the largest, for 13. The empty span is thus one of the
        // cases.
        scratch.resize(op / 18u);
        stream.Serialize(std::span<std::uint8_t>(scratch));
        break;
    }
}

// One stream serves the whole program, so each operation starts wherever the earlier ones left the
// position. Only engine::Error is caught; another exception leaves the fuzz target and ends the
// run as a crash.
void ReadAll(TqByteStream& stream, std::span<const std::uint8_t> program) {
    std::vector<std::uint8_t> scratch;
    for (std::uint8_t op : program) {
        try {
            ReadOne(stream, op, scratch);
        } catch (const engine::Error&) {
            // Running past the end is the stream's error; go on with the next operation.
        }
    }
}

} // namespace

// Byte 0 is both the program's length and the source of two flags; the program follows and the
// rest is data. With 10 bytes and data[0] = 3, the program is data[1] to data[3], the data is the
// last 6 bytes, and both flag bits are set.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without this check an empty input would read data[0] out of bounds and make size - 1 wrap
    // round.
    if (size < 2)
        return 0;
    // The length is cut to what follows byte 0. With data[0] = 255 and size 5 the program takes
    // all 4 bytes and the data is empty, which the streams must also bear.
    const std::size_t programLength = std::min<std::size_t>(data[0], size - 1);
    const std::span<const std::uint8_t> program(data + 1, programLength);
    std::vector<std::uint8_t> bytes(data + 1 + programLength, data + size);
    const bool bigEndian = (data[0] & 1u) != 0;

    {
        // Each of the three byte stream blocks works on its own copy, as the streams are given
        // changeable storage and the next block must start from the same data.
        std::vector<std::uint8_t> array = bytes;
        TqByteStream stream(std::span<std::uint8_t>(array), bigEndian);
        stream.setReading(true);
        ReadAll(stream, program);
    }
    {
        std::vector<std::uint8_t> list = bytes;
        TqByteStream stream(list, bigEndian);
        stream.setReading(true);
        ReadAll(stream, program);
    }
    {
        // The list, the stream over it and the reader are declared in this order so that they are
        // destroyed in reverse, and none outlives what it was built on.
        std::vector<std::uint8_t> list = bytes;
        ListStream source(&list);
        TqByteStream stream(source, bigEndian);
        stream.setReading(true);
        ReadAll(stream, program);
    }
    {
        // The constructor gets half the data's length, 3 for 7 bytes, while SetBuffer gets all of
        // it, so the buffer set does not match the number given first.
        CustomBitStreams bits(static_cast<std::int32_t>(bytes.size() / 2));
        bits.SetBuffer(bytes);
        bits.SetAsReading();
        for (std::uint8_t op : program) {
            try {
                // The same program bytes mean other things here: 8 reads an unsigned 64-bit value
                // in ReadOne, but 8 % 6 = 2 reads a 16-bit one.
                switch (op % 6) {
                case 0: {
                    bool v;
                    bits.Serialize(v);
                    break;
                }
                case 1: {
                    char16_t v;
                    bits.Serialize(v);
                    break;
                }
                case 2: {
                    std::int16_t v;
                    bits.Serialize(v);
                    break;
                }
                case 3: {
                    std::int32_t v;
                    bits.Serialize(v);
                    break;
                }
                case 4: {
                    float v;
                    bits.Serialize(v);
                    break;
                }
                default:
                    bits.ToByteAtPosition();
                    break;
                }
            } catch (const engine::Error&) {
            }
        }
    }
    {
        // This flag is bit 1 of byte 0, so it varies independently of the byte order in bit 0.
        TqBitList bits((data[0] & 2u) != 0);
        for (std::uint8_t b : bytes)
            bits.Add(b);
        // The index runs from -8 to 757. Ops 0, 1 and 2 give -8, -5 and -2, so negative indexes
        // are tried as well as ones past the end of a short list.
        for (std::uint8_t op : program) {
            try {
                (void)bits[static_cast<std::int32_t>(op) * 3 - 8];
            } catch (const engine::Error&) {
            }
        }
    }
    {
        std::vector<std::uint8_t> list = bytes;
        ListStream stream(&list);
        std::uint8_t buffer[64];
        // Operations come in pairs of opcode and argument. A program of 5 bytes runs two, and the
        // odd last byte is ignored.
        for (std::size_t i = 0; i + 1 < program.size(); i += 2) {
            // Going through int8_t gives -128 to 127, so byte 255 becomes -1 and negative offsets,
            // counts and positions are tried.
            const std::int32_t arg = static_cast<std::int8_t>(program[i + 1]);
            try {
                switch (program[i] % 5) {
                case 0:
                    // The quotient picks the origin while the remainder stays 0: opcodes 0, 5 and
                    // 10 give origins 0, 1 and 2, and 15 starts again at 0.
                    stream.Seek(arg, static_cast<engine::SeekOrigin>(program[i] / 5 % 3));
                    break;
                case 1:
                    stream.Read(buffer, program[i] % 8, arg);
                    break;
                case 2:
                    stream.ReadByte();
                    break;
                case 3:
                    stream.Write(buffer, 0, arg);
                    break;
                default:
                    // If the position is refused, the throw skips the write as well.
                    stream.SetPosition(arg);
                    stream.WriteByte(program[i]);
                    break;
                }
            } catch (const engine::Error&) {
            }
        }
    }
    return 0;
}
