#include "JpegDecoder.h"

#include "PictureError.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not
// return; we jump back to the decoding function with the message kept.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onFatalError(j_common_ptr cinfo)
{
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings are not printed. Data that ends before the picture does is an
// error: libjpeg would fill the rest with grey, and a few bytes could then
// stand for a picture of any size.
void onMessage(j_common_ptr cinfo, int level)
{
    const int code = cinfo->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER))
        onFatalError(cinfo);
}

// Each progressive scan decodes the whole picture again; real files have a
// dozen or so.
constexpr int maxScans = 200;

// A file of several scans (progressive, or sequential with a scan per
// component) makes libjpeg keep every DCT coefficient of the picture at its
// full size, whatever scale the output is decoded at. Such a file is refused
// beyond this limit rather than reduced: 48 MB hold a 16-megapixel photo in
// the usual 4:2:0 sampling (8 megapixels in 4:4:4), and a few hundred bytes
// could otherwise state a size that takes gigabytes.
constexpr std::uint64_t maxCoefficientBytes = 48ull * 1024 * 1024;
// libjpeg's own limit for what it buffers, above the one of ours: should a
// file get past our count, libjpeg refuses it instead of taking more.
constexpr long maxLibraryMemory = 64L * 1024 * 1024;

void onProgress(j_common_ptr cinfo)
{
    auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number > maxScans) {
        auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
        std::snprintf(manager->message, sizeof manager->message, "more than %d scans", maxScans);
        std::longjmp(manager->jump, 1);
    }
}

void storeRow(const JSAMPLE* in, J_COLOR_SPACE space, bool adobeInverted, Colour* out, JDIMENSION width)
{
    for (JDIMENSION x = 0; x < width; ++x) {
        if (space == JCS_RGB) {
            out[x] = rgb(in[3 * x], in[3 * x + 1], in[3 * x + 2]);
            continue;
        }
        // Adobe writes CMYK inverted (255 is no ink); others plainly.
        int c = in[4 * x], m = in[4 * x + 1], y = in[4 * x + 2], k = in[4 * x + 3];
        if (!adobeInverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[x] = rgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

// What the decoder makes; it lives outside the frame libjpeg jumps back
// into, so the jump skips no destructor.
struct Output {
    const PictureSize* box = nullptr; // no box: the full size
    PictureSize stated;
    std::optional<ReducingCanvas> canvas;
    std::vector<Colour> row;
};

bool prepare(Output* out, JDIMENSION width, JDIMENSION height, char* message)
{
    try {
        const PictureSize size {static_cast<int>(width), static_cast<int>(height)};
        const int factor = out->box ? reductionFactor(size, fittedSize(out->stated, *out->box)) : 1;
        out->canvas.emplace(size, factor, 24, Colour(0));
        out->row.resize(width);
        return true;
    } catch (const std::exception& e) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", e.what());
        return false;
    }
}

// The coefficient memory libjpeg takes for a file of several scans: every
// component's blocks, padded to whole MCUs, at 64 coefficients of 2 bytes.
std::uint64_t coefficientBytes(const jpeg_decompress_struct& cinfo)
{
    std::uint64_t total = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& component = cinfo.comp_info[c];
        const std::uint64_t across = (std::uint64_t(component.width_in_blocks) + component.h_samp_factor - 1) /
            component.h_samp_factor * component.h_samp_factor;
        const std::uint64_t down = (std::uint64_t(component.height_in_blocks) + component.v_samp_factor - 1) /
            component.v_samp_factor * component.v_samp_factor;
        total += across * down * sizeof(JBLOCK);
    }
    return total;
}

// The strongest of libjpeg's reductions (1/8, 1/4, 1/2) whose output still
// covers what the fit into the box needs; without a box, none.
void chooseScale(jpeg_decompress_struct* cinfo, const Output& out)
{
    cinfo->scale_num = 1;
    cinfo->scale_denom = 1;
    if (!out.box)
        return;
    const PictureSize needed = fittedSize(out.stated, *out.box);
    for (const unsigned int denominator : {8u, 4u, 2u}) {
        cinfo->scale_denom = denominator;
        jpeg_calc_output_dimensions(cinfo);
        if (int(cinfo->output_width) >= std::max(needed.width, 1) &&
            int(cinfo->output_height) >= std::max(needed.height, 1))
            return;
    }
    cinfo->scale_denom = 1;
}

// Everything that libjpeg may jump out of lives here, with only C objects in
// this frame. False with `message` filled when the file cannot be decoded.
bool runDecoder(const unsigned char* data, unsigned long size, Output* out, char* message)
{
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    jpeg_progress_mgr progress;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = onFatalError;
    errors.pub.emit_message = onMessage;
    errors.message[0] = '\0';
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        std::memcpy(message, errors.message, JMSG_LENGTH_MAX);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = maxLibraryMemory;
    progress.progress_monitor = onProgress;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);

    if (cinfo.image_width > JDIMENSION(maxPictureSide) || cinfo.image_height > JDIMENSION(maxPictureSide) ||
        std::int64_t(cinfo.image_width) * cinfo.image_height > maxPicturePixels) {
        std::snprintf(message, JMSG_LENGTH_MAX, "its size %u x %u is too large", cinfo.image_width, cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (jpeg_has_multiple_scans(&cinfo) && coefficientBytes(cinfo) > maxCoefficientBytes) {
        std::snprintf(message, JMSG_LENGTH_MAX,
            "its %u x %u pixels in several scans (progressive) need %llu MB to decode, more than %llu MB",
            cinfo.image_width, cinfo.image_height,
            static_cast<unsigned long long>((coefficientBytes(cinfo) + (1 << 20) - 1) >> 20),
            static_cast<unsigned long long>(maxCoefficientBytes >> 20));
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    out->stated = {static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height)};
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    chooseScale(&cinfo, *out);
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != (cmyk ? 4 : 3) || !prepare(out, cinfo.output_width, cinfo.output_height, message)) {
        if (message[0] == '\0')
            std::snprintf(message, JMSG_LENGTH_MAX, "%d colour components", cinfo.output_components);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    JSAMPARRAY line = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
        cinfo.output_width * JDIMENSION(cinfo.output_components), 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        const JDIMENSION y = cinfo.output_scanline;
        if (jpeg_read_scanlines(&cinfo, line, 1) != 1)
            break;
        storeRow(line[0], cinfo.out_color_space, cinfo.saw_Adobe_marker, out->row.data(), cinfo.output_width);
        out->canvas->setRow(static_cast<int>(y), out->row.data());
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

DecodedPicture decode(QByteArrayView file, const PictureSize* box)
{
    Output out;
    out.box = box;
    char message[JMSG_LENGTH_MAX] = {};
    if (file.isEmpty())
        throw PictureError("Not a readable JPEG file: the file is empty");
    if (!runDecoder(reinterpret_cast<const unsigned char*>(file.data()), static_cast<unsigned long>(file.size()), &out,
            message))
        throw PictureError(
            QStringLiteral("Not a readable JPEG file: %1").arg(QString::fromLocal8Bit(message)).toStdString());
    return {out.canvas->take(), out.stated};
}

} // namespace

Picture decodeJpeg(QByteArrayView file)
{
    return decode(file, nullptr).picture;
}

DecodedPicture decodeJpeg(QByteArrayView file, PictureSize box)
{
    return decode(file, &box);
}
