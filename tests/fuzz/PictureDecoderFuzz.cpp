// The JPEG, GIF and BMP decoders on arbitrary bytes, the first byte choosing
// the decoder: each either gives a picture within the limits or throws
// PictureError, at full size and reduced for a box of 130 x 80.
#include "BmpCodec.h"
#include "GifDecoder.h"
#include "JpegDecoder.h"
#include "PictureError.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const auto check = [](const Picture& picture) {
        if (picture.width() > maxPictureSide || picture.height() > maxPictureSide ||
            picture.pixels().size() != std::size_t(picture.width()) * std::size_t(picture.height()))
            std::abort();
    };
    const PictureSize box {130, 80};
    try {
        switch (data[0] % 3) {
        case 0: check(decodeJpeg(bytes)); break;
        case 1: check(decodeGif(bytes)); break;
        default: check(decodeBmp(bytes)); break;
        }
    } catch (const PictureError&) {
    }
    // Reduced for a box: never larger than the file states.
    try {
        DecodedPicture decoded;
        switch (data[0] % 3) {
        case 0: decoded = decodeJpeg(bytes, box); break;
        case 1: decoded = decodeGif(bytes, box); break;
        default: decoded = decodeBmp(bytes, box); break;
        }
        check(decoded.picture);
        if (decoded.picture.width() > decoded.stated.width || decoded.picture.height() > decoded.stated.height)
            std::abort();
    } catch (const PictureError&) {
    }
    return 0;
}
