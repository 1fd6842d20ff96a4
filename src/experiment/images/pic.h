#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "experiment/images/raster.h"
#include "numeric/matrix.h"

namespace gado {

/// The codes of the TIFF tags. A file may hold others.
enum class Photometric { WhiteIsZero = 0, BlackIsZero = 1, NotGiven = 666 };
enum class LengthUnit { None = 1, Inch = 2, Centimetre = 3 };

enum class Endianness { Intel, Motorola };

/// Whether the points of the extracted curve are evenly spaced in s or in the plate radius.
enum class StepType { Sconst, Rconst };

/// A run of pixels in a TIFF file, as the file claims it.
struct Strip {
  std::uint32_t offset = 0, byteCount = 0;
};

/// A scanned plate or wedge: what its file says, what its information field says, and what commands
/// have left with it. x runs along a row and y down a column, from the top left corner.
struct Pic {
  std::string FileName = "Unknown";
  int PicNo = 0;  // 1 once the first image of the file has been read

  // The TIFF tags
  Endianness ByteOrder = Endianness::Intel;
  int ImageWidth = 0, ImageLength = 0;  // columns, rows
  int SamplesPerPixel = 1;
  std::array<int, 3> BitsPerSample = {1, 1, 1};  // only the first is used
  int Compression = 1;
  int PlanarConfiguration = 1;
  Photometric PhotoInterpretation = Photometric::NotGiven;  // of the file; it never changes
  LengthUnit ResolutionUnit = LengthUnit::Inch;
  double XResolution = 0, YResolution = 0;  // pixels per unit
  std::vector<Strip> strips;

  // The experiment
  double IntLambda = 0.05;                // Angstrom
  double NozToPlate = 0, SecToPlate = 0;  // mm
  double fog = 0.02;                      // optical density
  bool UseSector = false;

  // The diffraction centre in pixels (0: not given) and, once derived or fitted, in mm; the sector centre
  int Xc = 0, Yc = 0;
  std::optional<double> CentreXmm, CentreYmm;
  std::optional<double> rXs, rYs;

  // The curve to extract
  std::optional<double> IntRfr, IntRto;  // mm
  double IntStep = 0.2;                  // 1/Angstrom or mm
  StepType IntStepType = StepType::Sconst;
  std::optional<int> MinT, MaxT;  // limits of the pixel values in use
  bool IntVarCentre = true, IntVarSecCentre = true, IntVarAsymBgl = true;
  int ImgNbglX = 0, ImgNbglY = 0;  // background knots; 0: by the size of the plate
  double MaxBgl = 10;              // percent of the mean density

  // Read on demand. Whatever the file holds, in memory a larger value is darker.
  std::optional<Raster> Pixels;
  bool everLoaded = false;

  // What the first background surface leaves for later ones
  std::vector<double> Density;  // for each pixel value
  Matrix WorkS, WorkSms;        // s and the theoretical sM(s) of each pixel
};

}  // namespace gado
