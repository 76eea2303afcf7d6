#pragma once

#include "Picture.h"

#include <cstdint>
#include <vector>

// Decoding a picture that is only going to be shown small: a decoder told
// the box the picture will be fitted into keeps no more of it than the fit
// needs, so a file's stated size never decides how much memory it takes.

struct PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize&) const = default;
};

// The size of `picture` fitted into `box` with its proportions kept: the
// side that fills the box first takes the box's size, the other its share,
// halves rounded to even.
PictureSize fittedSize(PictureSize picture, PictureSize box);

// The largest whole factor by which `picture` can be reduced (each side
// divided by it, rounded up) and still cover `atLeast` on both sides (sides
// below 1 count as 1); 1 when no factor does.
int reductionFactor(PictureSize picture, PictureSize atLeast);

// What a decoder made of a file for a box: the picture, reduced when it was
// larger than the fit needs, and the size the file states, which decides
// where the fit lands.
struct DecodedPicture {
    Picture picture;
    PictureSize stated;
};

// A picture of `size` received row by row and kept reduced by `factor`:
// every factor x factor block (smaller at the right and bottom edges)
// becomes the mean of its pixels, halves rounded to even. Rows never set
// count as `fill`. With factor 1 the rows are kept exactly. Throws
// PictureError for a size beyond the picture limits.
class ReducingCanvas {
public:
    ReducingCanvas(PictureSize size, int factor, int bitDepth, Colour fill);

    int width() const { return _size.width; }
    // Row y (0 .. height - 1) of width() pixels; each row at most once.
    void setRow(int y, const Colour* pixels);
    // The reduced picture, with the bit depth given.
    Picture take();

private:
    PictureSize _size;
    int _factor;
    Colour _fill;
    Picture _exact; // factor 1
    // factor > 1: per block the sums of red, green and blue of the rows set,
    // and per band of blocks the number of its rows set
    int _columns = 0;
    std::vector<std::uint64_t> _sums;
    std::vector<int> _rowsSet;
};
