// Writes a StraboSpot project export of N spots to standard output, as the app's
// export lays it out: "spotsDb" an object keyed by the spots' ids, each spot with a
// point geometry and one fault (strike, dip, type) with its lineation. Deterministic;
// for timing the reader on large projects.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

std::uint64_t Next(std::uint64_t& state) {  // splitmix64
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int Below(std::uint64_t& state, int n) {
  return static_cast<int>(Next(state) % static_cast<std::uint64_t>(n));
}

}  // namespace

int main(int argc, char** argv) {
  const long spots = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
  if (argc != 2 || spots <= 0) {
    std::fprintf(stderr, "usage: %s SPOTS\n", argv[0]);
    return 2;
  }
  const char* const types[] = {"normal", "reverse", "dextral", "sinistral", "dextral_normal"};
  std::uint64_t state = 22;
  std::printf(
      "{\n  \"projectDb\": {\"project\": {\"description\": {\"project_name\": \"bench\"}}},\n");
  std::printf("  \"spotsDb\": {\n");
  for (long i = 0; i < spots; ++i) {
    const long id = 15000000000000 + i * 7;
    const int strike = Below(state, 360);
    const int dip = 5 + Below(state, 85);
    const int trend = Below(state, 360);
    const int plunge = Below(state, 90);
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
        id, -120 + Below(state, 10), Below(state, 10000), 35 + Below(state, 10),
        Below(state, 10000), i + 1, id, strike, dip, types[Below(state, 5)], trend, plunge,
        i + 1 < spots ? "," : "");
  }
  std::printf("  }\n}\n");
  return 0;
}
