// The worked example: examples/three-sites.txt, made by tools/make_three_sites.py from
// three known tensors (slip along the resolved shear turned by up to 5 degrees, whole
// degrees as written in a field book), analysed site by site.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/analysis_report.h"
#include "analysis/fault_analysis.h"
#include "numbers.h"
#include "text.h"

namespace orvane::analysis {
namespace {

struct Site {
  std::string name;
  std::vector<FaultRecord> faults;
};

// The sites of a field book in the notation "dipdir dip trend plunge SENSE # comment",
// each begun by a comment "# site NAME"; blank and comment lines are skipped.
std::vector<Site> ReadSites(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::vector<Site> sites;
  std::string line;
  long number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string_view rest = Trim(line);
    if (rest.starts_with("# site ")) {
      sites.push_back({std::string(Trim(rest.substr(7))), {}});
      continue;
    }
    rest = Trim(rest.substr(0, rest.find('#')));
    if (rest.empty()) continue;
    std::string_view token;
    double v[4];
    for (double& x : v) {
      NextToken(rest, token);
      const auto value = StrToFloat(token);
      EXPECT_TRUE(value) << "line " << number << ": " << line;
      x = value.value_or(0);
    }
    NextToken(rest, token);
    EXPECT_TRUE(token.size() == 1 && rest.empty()) << "line " << number << ": " << line;
    EXPECT_FALSE(sites.empty()) << "line " << number << " before the first site";
    if (sites.empty() || token.empty()) continue;
    sites.back().faults.push_back({number, v[0], v[1], true, v[2], v[3], token[0]});
  }
  return sites;
}

double AxialAngle(const Vector3& a, const Vector3& b) {
  const Vector3 c = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                     a[0] * b[1] - a[1] * b[0]};
  return RadToDeg(Atan2(LengthOf(c), std::fabs(Dot(a, b))));
}

TEST(ThreeSitesExample, EachMethodRecoversItsSitesTensor) {
  // The generating tensors, as stated at the head of each site in the file. What is
  // asked of each method, against what it gave when the example was made:
  // - michael and iterative: sigma1 and sigma3 within michael's 95 % bootstrap cones
  //   (1000 resamples, default seed) of the true axes (at most 5.5 degrees off, cones
  //   4.8-10.8);
  // - angelier: within 10 degrees (7.9 on the road cut, just outside michael's cone of
  //   5.9 there: its diagonal is tied to the geographic axes, see fault_analysis.h);
  // - every method: phi within 0.1 of the truth (at most 0.06 off; michael's interval
  //   is the spread about its own estimate, which assumes equal shear on every fault,
  //   and misses the quarry's 0.45 by 0.01), and the regime class of the truth;
  // - the kinematic P and T axes and the right dihedra maxima, which are strain and
  //   not stress, within 20 degrees of sigma1 and sigma3 (at most 15.6 off).
  struct Expected {
    const char* name;
    double t1, p1, t3, p3, phi;
    const char* regime;
  };
  const Expected expected[] = {
      {"quarry", 220, 85, 40, 5, 0.45, "pure extensive"},
      {"road-cut", 150, 0, 60, 0, 0.55, "pure strike-slip"},
      {"thrust-front", 10, 5, 190, 85, 0.5, "pure compressive"},
  };
  const std::vector<Site> sites = ReadSites(ORVANE_EXAMPLES_DIR "/three-sites.txt");
  ASSERT_EQ(sites.size(), std::size(expected));
  std::vector<SiteAnalysis> analyses;
  for (std::size_t i = 0; i < sites.size(); ++i) {
    const Expected& e = expected[i];
    const Site& site = sites[i];
    EXPECT_EQ(site.name, e.name);
    EXPECT_EQ(site.faults.size(), 16u) << e.name;
    const SiteAnalysis a = AnalyseSite(site.faults, {});
    EXPECT_TRUE(a.leftOut.empty()) << e.name;
    const Vector3 s1 = DirectionOf(e.t1, e.p1), s3 = DirectionOf(e.t3, e.p3);
    ASSERT_TRUE(a.kinematic.computed && a.rightDihedra.computed) << e.name;
    EXPECT_LT(AxialAngle(a.kinematic.p, s1), 20) << e.name;
    EXPECT_LT(AxialAngle(a.kinematic.t, s3), 20) << e.name;
    EXPECT_LT(AxialAngle(a.rightDihedra.compression, s1), 20) << e.name;
    EXPECT_LT(AxialAngle(a.rightDihedra.extension, s3), 20) << e.name;
    ASSERT_TRUE(a.michael.computed && a.michael.hasConfidence) << e.name;
    const Confidence& c = a.michael.confidence;
    EXPECT_EQ(c.used, 1000) << e.name;
    const struct {
      const char* method;
      const StressResult& r;
      double cone1, cone3;
    } methods[] = {{"michael", a.michael, c.sigma1, c.sigma3},
                   {"angelier", a.angelier, 10, 10},
                   {"iterative", a.iterative, c.sigma1, c.sigma3}};
    for (const auto& m : methods) {
      ASSERT_TRUE(m.r.computed) << e.name << " " << m.method;
      EXPECT_LT(AxialAngle(m.r.sigma1, s1), m.cone1) << e.name << " " << m.method;
      EXPECT_LT(AxialAngle(m.r.sigma3, s3), m.cone3) << e.name << " " << m.method;
      EXPECT_NEAR(m.r.phi, e.phi, 0.1) << e.name << " " << m.method;
      EXPECT_EQ(m.r.regime, e.regime) << e.name << " " << m.method;
    }
    analyses.push_back(a);
  }
  // The report of the whole book names each site and has no part left uncomputed.
  std::vector<NamedSite> named;
  for (std::size_t i = 0; i < sites.size(); ++i) named.push_back({sites[i].name, &analyses[i]});
  const std::string text = AnalysisText(named);
  for (const Expected& e : expected)
    EXPECT_NE(text.find(std::string("Site ") + e.name + "\n"), std::string::npos) << e.name;
  EXPECT_EQ(text.find("not computed"), std::string::npos);
}

TEST(ThreeSitesExample, RoadCutExampleIsTheRoadCutSite) {
  // examples/road-cut.txt, the README's worked example, holds the same faults as the
  // site "road-cut" of the three-site book (both written by tools/make_three_sites.py).
  const auto dataLines = [](const std::string& path, const std::string& site) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::vector<std::string> lines;
    std::string line;
    bool inSite = site.empty();
    while (std::getline(in, line)) {
      if (line.starts_with("# site ")) inSite = line == "# site " + site;
      if (inSite && !line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
  };
  const std::vector<std::string> site =
      dataLines(ORVANE_EXAMPLES_DIR "/three-sites.txt", "road-cut");
  EXPECT_EQ(site.size(), 16u);
  EXPECT_EQ(dataLines(ORVANE_EXAMPLES_DIR "/road-cut.txt", ""), site);
}

}  // namespace
}  // namespace orvane::analysis
