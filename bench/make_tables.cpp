// Writes N fault records of another program's format to standard output, for
// measuring the converter on large translated inputs:
//   make_tables csv N   a spreadsheet with a title row, a header row, senses as words,
//                       quoted comments (some with the delimiter, a few over two lines)
//   make_tables fpl N   a TectonicsFP fault file with ";" comments and quality digits
//   make_tables rgf N   an SG2PS data file with bedding rows and rows filled from above
// A few per cent of the records are unreadable. Deterministic.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "random.h"

namespace {

const char* const kSenses[] = {"normal", "reverse", "dextral", "sinistral"};
const char* const kRgfSenses[] = {"NORMAL", "INVERSE", "DEXTRAL", "SINISTRAL"};

void Csv(long n, Random& random) {
  std::printf("Ridge survey, generated\r\n");
  std::printf("dip_direction,dip,trend,plunge,sense,comment,id\r\n");
  for (long i = 1; i <= n; ++i) {
    const int dd = random.Below(360);
    const int dip = 1 + random.Below(89);
    const int trend = random.Below(360);
    const int plunge = random.Below(dip);
    const int kind = random.Below(100);
    if (kind < 3) {
      std::printf("%d,steep,%d,%d,%s,,%ld\r\n", dd, trend, plunge, kSenses[i % 4], i);
    } else if (kind < 13) {
      std::printf("%d,%d,%d,%d,%s,\"striae, calcite\",%ld\r\n", dd, dip, trend, plunge,
                  kSenses[i % 4], i);
    } else if (kind < 14) {
      std::printf("%d,%d,%d,%d,%s,\"two\r\nlines\",%ld\r\n", dd, dip, trend, plunge, kSenses[i % 4],
                  i);
    } else {
      std::printf("%d,%d,%d,%d,%s,,%ld\r\n", dd, dip, trend, plunge, kSenses[i % 4], i);
    }
  }
}

void Fpl(long n, Random& random) {
  std::printf("; generated fault file\r\n");
  for (long i = 1; i <= n; ++i) {
    const int dd = random.Below(360);
    const int dip = 1 + random.Below(89);
    const int trend = random.Below(360);
    const int plunge = random.Below(dip);
    const int sense = 1 + random.Below(4);
    const int kind = random.Below(100);
    if (kind < 3) {
      std::printf("x,%d,%d,%d,%d\r\n", dd, dip, trend, plunge);
    } else if (kind < 10) {
      std::printf("%d%d,%d,%d,%d,%d,quarry %ld\r\n", sense, 1 + random.Below(4), dd, dip, trend,
                  plunge, i);
    } else {
      std::printf("%d,%d,%d,%d,%d\r\n", sense, dd, dip, trend, plunge);
    }
  }
}

void Rgf(long n, Random& random) {
  std::printf(
      "DATA_ID\tLOCATION\tLOC_X\tLOC_Y\tFORMATION\tDATATYPE\tDIP_DIR\tDIP\tL_DIP_DIR\tL_DIP\t"
      "SENSE\tCOMMENT\n");
  for (long i = 1; i <= n; ++i) {
    const int dd = random.Below(360);
    const int dip = 1 + random.Below(89);
    const int trend = random.Below(360);
    const int plunge = random.Below(dip);
    const int kind = random.Below(100);
    if (kind < 5) {
      std::printf("%ld\tRIDGE\t10\t20\tmarl\tBEDDING\t%d\t%d\t\t\t\t\n", i, dd, dip);
    } else if (kind < 50) {
      std::printf("%ld\t\t\t\t\t\t%d\t%d\t%d\t%d\t%s\t\n", i, dd, dip, trend, plunge,
                  kRgfSenses[i % 4]);
    } else {
      std::printf("%ld\tRIDGE\t10\t20\tmarl\tSTRIAE\t%d\t%d\t%d\t%d\t%s\tnote %ld\n", i, dd, dip,
                  trend, plunge, kRgfSenses[i % 4], i);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const long n = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 0;
  Random random{22};
  if (n > 0 && std::strcmp(argv[1], "csv") == 0) {
    Csv(n, random);
  } else if (n > 0 && std::strcmp(argv[1], "fpl") == 0) {
    Fpl(n, random);
  } else if (n > 0 && std::strcmp(argv[1], "rgf") == 0) {
    Rgf(n, random);
  } else {
    std::fprintf(stderr, "usage: make_tables csv|fpl|rgf RECORDS\n");
    return 64;
  }
  return 0;
}
