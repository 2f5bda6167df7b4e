/*
 * Decodes binary PPM and PAM bytes into RGBA8 pixels, hands PNG bytes to an installed decoder, and
 * encodes RGBA8 pixels as PAM. DecodePicture picks the format from the leading bytes. The two
 * header decoders walk the text part with a HeaderReader, check the size and depth, and pass the
 * bytes after the header to Convert, which builds the result. Rejected PPM and PAM input leaves
 * through Bad as a FormatError, while EncodePam reports wrong arguments with argument errors.
 */
#include "engine/assets/picture_file.h"

#include "engine/base/error.h"

#include <cctype>
#include <optional>

namespace engine {

namespace {

[[noreturn]] void Bad(std::string_view what) {
    throw FormatError("Bad picture file: " + std::string(what) + ".");
}

// A cursor over the file's bytes. It views them without copying, so the bytes must outlive the
// reader and the tokens it returns. The position only moves forward and ends at the first pixel
// byte.
class HeaderReader {
public:
    explicit HeaderReader(std::string_view bytes) : _bytes(bytes) {}

    // The next white-space separated token; '#' starts a comment to the end of the line.
    std::string_view Token() {
        // After the skip the cursor stands on a token character or at the end, so an empty token
        // means that the data has run out.
        SkipSpaceAndComments();
        const std::size_t start = _pos;
        while (_pos < _bytes.size() && !std::isspace(static_cast<unsigned char>(_bytes[_pos])) && _bytes[_pos] != '#')
            ++_pos;
        return _bytes.substr(start, _pos - start);
    }
    // The rest of the current line, without leading blanks.
    std::string_view RestOfLine() {
        while (_pos < _bytes.size() && (_bytes[_pos] == ' ' || _bytes[_pos] == '\t'))
            ++_pos;
        const std::size_t start = _pos;
        // Stops on the newline without consuming it, so the caller decides whether to step over
        // it.
        while (_pos < _bytes.size() && _bytes[_pos] != '\n')
            ++_pos;
        std::string_view line = _bytes.substr(start, _pos - start);
        // Trailing white space goes too, so a line ending in CR LF still gives a clean value such
        // as RGB.
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
            line.remove_suffix(1);
        return line;
    }
    int Number(std::string_view field) {
        const std::string_view token = Token();
        if (token.empty())
            Bad(std::string(field) + " is missing");
        long long value = 0;
        // Only digits pass, so a sign or a decimal point is an error. The limit is tested after
        // each digit, which keeps value at or below 10000009 and makes overflow impossible,
        // however long the token is.
        for (char c : token) {
            if (c < '0' || c > '9')
                Bad(std::string(field) + " is not a number");
            value = value * 10 + (c - '0');
            if (value > 1000000)
                Bad(std::string(field) + " is too large");
        }
        return static_cast<int>(value);
    }
    // The single white-space byte that ends a PPM header.
    void EndPpmHeader() {
        if (_pos >= _bytes.size() || !std::isspace(static_cast<unsigned char>(_bytes[_pos])))
            Bad("the header does not end with a white-space byte");
        // Exactly one byte is taken. The first pixel byte may itself have a white-space value such
        // as 10 or 32, and skipping more would shift the whole picture.
        ++_pos;
    }
    void SkipLineEnd() {
        if (_pos < _bytes.size() && _bytes[_pos] == '\n')
            ++_pos;
    }
    std::size_t Position() const noexcept { return _pos; }

private:
    void SkipSpaceAndComments() {
        while (_pos < _bytes.size()) {
            const char c = _bytes[_pos];
            if (c == '#') {
                while (_pos < _bytes.size() && _bytes[_pos] != '\n')
                    ++_pos;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++_pos;
            } else {
                break;
            }
        }
    }

    std::string_view _bytes;
    std::size_t _pos = 0;
};

void CheckSize(int width, int height) {
    if (width <= 0 || height <= 0)
        Bad("width and height must be positive");
    // With both sides at most 16384, width * height * 4 is at most 1073741824, so the size
    // arithmetic in Convert fits even a 32-bit size_t.
    if (width > PictureData::kMaxSide || height > PictureData::kMaxSide)
        Bad("width or height exceeds 16384");
}

// Expands 3 or 4 channels to RGBA in file row order. With 3 channels, pixel 1 is read from bytes 3
// to 5 and written to bytes 4 to 7, with alpha 255. Callers run CheckSize first.
PictureData Convert(std::string_view pixels, int width, int height, int channels) {
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Checked before the resize, so a short file that claims a huge size costs no allocation.
    // Bytes beyond the expected count are ignored.
    if (pixels.size() < count * static_cast<std::size_t>(channels))
        Bad("the pixel data is shorter than the size says");
    PictureData picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.resize(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        for (int c = 0; c < 3; ++c) {
            picture.rgba[i * 4 + static_cast<std::size_t>(c)] =
                static_cast<std::uint8_t>(pixels[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)]);
        }
        picture.rgba[i * 4 + 3] =
            channels == 4 ? static_cast<std::uint8_t>(pixels[i * 4 + 3]) : static_cast<std::uint8_t>(255);
    }
    return picture;
}

PictureData DecodePpm(std::string_view bytes) {
    HeaderReader reader(bytes);
    reader.Token(); // "P6"
    const int width = reader.Number("width");
    const int height = reader.Number("height");
    const int maxval = reader.Number("maxval");
    reader.EndPpmHeader();
    CheckSize(width, height);
    if (maxval != 255)
        Bad("only maxval 255 (8 bits per channel) is supported");
    return Convert(bytes.substr(reader.Position()), width, height, 3);
}

PictureData DecodePam(std::string_view bytes) {
    HeaderReader reader(bytes);
    reader.Token(); // "P7"
    // The fields may come in any order, and a repeated one overwrites the earlier value. Optional
    // keeps a missing field apart from one given as 0, which CheckSize rejects instead.
    std::optional<int> width, height, depth, maxval;
    std::string_view tupleType;
    while (true) {
        const std::string_view key = reader.Token();
        if (key.empty())
            Bad("the header has no ENDHDR line");
        if (key == "ENDHDR")
            break;
        if (key == "WIDTH") {
            width = reader.Number("WIDTH");
        } else if (key == "HEIGHT") {
            height = reader.Number("HEIGHT");
        } else if (key == "DEPTH") {
            depth = reader.Number("DEPTH");
        } else if (key == "MAXVAL") {
            maxval = reader.Number("MAXVAL");
        } else if (key == "TUPLTYPE") {
            // Read as a line rather than a token, so a value with inner spaces is kept whole and
            // then refused below.
            tupleType = reader.RestOfLine();
        } else {
            Bad("unknown header field \"" + std::string(key) + "\"");
        }
    }
    // Drops whatever else stands on the ENDHDR line. Then one newline is consumed and no more,
    // because the pixels start right after it.
    reader.RestOfLine();
    reader.SkipLineEnd();
    if (!width || !height || !depth || !maxval)
        Bad("WIDTH, HEIGHT, DEPTH and MAXVAL are required");
    CheckSize(*width, *height);
    if (*maxval != 255)
        Bad("only MAXVAL 255 (8 bits per channel) is supported");
    // TUPLTYPE may be left out, and DEPTH alone then decides. When given it must agree: DEPTH 4
    // with RGB is refused.
    const bool rgb = *depth == 3 && (tupleType.empty() || tupleType == "RGB");
    const bool rgba = *depth == 4 && (tupleType.empty() || tupleType == "RGB_ALPHA");
    if (!rgb && !rgba)
        Bad("only RGB (DEPTH 3) and RGB_ALPHA (DEPTH 4) are supported");
    return Convert(bytes.substr(reader.Position()), *width, *height, *depth);
}

} // namespace

namespace {
// Null until a decoder is installed. Being constant-initialised, it is already valid while other
// static objects are constructed.
PictureDecoder g_pngDecoder = nullptr;
} // namespace

void SetPngDecoder(PictureDecoder decoder) noexcept {
    g_pngDecoder = decoder;
}

bool HasPngDecoder() noexcept {
    return g_pngDecoder != nullptr;
}

PictureData DecodePicture(std::string_view bytes) {
    // The length is explicit for the eight signature bytes, and substr shortens itself for smaller
    // input, so a tiny file simply compares unequal.
    if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) {
        if (g_pngDecoder == nullptr)
            Bad("PNG pictures need the PNG decoder of the desktop backend, which this program did not install");
        return g_pngDecoder(bytes);
    }
    // The third byte must be white space so that the magic is a whole token: "P65" is not taken
    // for P6.
    if (bytes.size() >= 3 && bytes[0] == 'P' && std::isspace(static_cast<unsigned char>(bytes[2]))) {
        if (bytes[1] == '6')
            return DecodePpm(bytes);
        if (bytes[1] == '7')
            return DecodePam(bytes);
    }
    Bad("only PNG, binary PPM (P6) and PAM (P7) are read");
}

std::string EncodePam(int width, int height, const std::vector<std::uint8_t>& rgba) {
    // When both sides are out of range, the error names width.
    if (width <= 0 || height <= 0 || width > PictureData::kMaxSide || height > PictureData::kMaxSide)
        throw ArgumentOutOfRangeError(width <= 0 || width > PictureData::kMaxSide ? "width" : "height");
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (rgba.size() != count)
        throw ArgumentError("The pixel data must hold width * height * 4 bytes.", "rgba");
    std::string out = "P7\nWIDTH " + std::to_string(width) + "\nHEIGHT " + std::to_string(height) +
                      "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    out.append(reinterpret_cast<const char*>(rgba.data()), rgba.size());
    return out;
}

} // namespace engine
