// Writes a StraboSpot project export of N spots to standard output, as the app's
// export lays it out: "spotsDb" an object keyed by the spots' ids, each spot with a
// point geometry and one fault (strike, dip, type) with its lineation. Deterministic;
// for timing the reader on large projects.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "random.h"

int main(int argc, char** argv) {
  const long spots = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
  if (argc != 2 || spots <= 0) {
    std::fprintf(stderr, "usage: %s SPOTS\n", argv[0]);
    return 2;
  }
  const char* const types[] = {"normal", "reverse", "dextral", "sinistral", "dextral_normal"};
  Random random{22};
  std::printf(
      "{\n  \"projectDb\": {\"project\": {\"description\": {\"project_name\": \"bench\"}}},\n");
  std::printf("  \"spotsDb\": {\n");
  for (long i = 0; i < spots; ++i) {
    const long id = 15000000000000 + i * 7;
    const int strike = random.Below(360);
    const int dip = 5 + random.Below(85);
    const int trend = random.Below(360);
    const int plunge = random.Below(90);
    std::printf(
        "    \"%ld\": {\n"
        "      \"type\": \"Feature\",\n"
        "      \"geometry\": {\"type\": \"Point\", \"coordinates\": [%d.%04d, %d.%04d]},\n"
        "      \"properties\": {\n"
        "        \"name\": \"Spot %ld\",\n"
        "        \"id\": %ld,\n"
        "        \"orientation_data\": [\n"
        "          {\"type\": \"planar_orientation\", \"feature_type\": \"fault\",\n"
        "           \"strike\": %d, \"dip\": %d, \"fault_or_sz_type\": \"%s\",\n"
        "           \"associated_orientation\": [\n"
        "             {\"type\": \"linear_orientation\", \"trend\": %d, \"plunge\": %d}]}]\n"
        "      }\n"
        "    }%s\n",
        id, -120 + random.Below(10), random.Below(10000), 35 + random.Below(10),
        random.Below(10000), i + 1, id, strike, dip, types[random.Below(5)], trend, plunge,
        i + 1 < spots ? "," : "");
  }
  std::printf("  }\n}\n");
  return 0;
}
