#pragma once

// JPEG files made with libjpeg's compressor, for tests and benchmarks (no
// test framework here: the benchmarks use it too).

#include <QByteArray>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include <jpeglib.h>

// Quality 100, no chroma subsampling; `rowAt(y)` gives each row's samples.
inline QByteArray encodeJpegRows(int width, int height, int components, J_COLOR_SPACE space, bool progressive,
    const std::function<const unsigned char*(int)>& rowAt)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        auto* row = const_cast<JSAMPLE*>(rowAt(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray file(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return file;
}

// The file with the size in its frame header replaced: a few bytes stating
// a large picture. Nothing when the file has no frame header.
inline std::optional<QByteArray> restatedJpegSize(QByteArray jpeg, int width, int height)
{
    // Marker segments from the start of image on: FF, the marker, a length.
    for (qsizetype at = 2; at + 9 < jpeg.size();) {
        const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
        if (marker == 0xC0 || marker == 0xC2) {
            for (const auto& [offset, value] : {std::pair {at + 5, height}, {at + 7, width}}) {
                jpeg[offset] = static_cast<char>(value >> 8);
                jpeg[offset + 1] = static_cast<char>(value & 0xFF);
            }
            return jpeg;
        }
        at += 2 + (static_cast<unsigned char>(jpeg[at + 2]) << 8 | static_cast<unsigned char>(jpeg[at + 3]));
    }
    return std::nullopt;
}
