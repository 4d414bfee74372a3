#include "analysis/analysis_report.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "text.h"

namespace orvane::analysis {
namespace {

// A site written by hand, so that every number is known: values on the edges of the
// rounding (a trend that rounds to 360, a negative value that rounds to zero), a
// method not computed, a bootstrap, an undefined SHmax, an iteration stopped before
// converging, a fault left out.
SiteAnalysis SmallSite() {
  SiteAnalysis a;
  a.faults = {{3, {0, 0, -1}, {1, 0, 0}}, {5, {0, 0, -1}, {0, 1, 0}}};
  a.faultAxes = {{DirectionOf(359.996, 45), DirectionOf(180, 45), DirectionOf(90, 0)},
                 {DirectionOf(12.346, 0.004), DirectionOf(102.5, 89.99), DirectionOf(282.5, 0)}};
  a.leftOut = {{4, "no lineation"}};
  KinematicAxes& k = a.kinematic;
  k.computed = true;
  k.p = DirectionOf(10, 80);
  k.b = DirectionOf(100, 0);
  k.t = DirectionOf(190, 10);
  k.eigenvalues[0] = -1.23456;
  k.eigenvalues[1] = -0.00001;
  k.eigenvalues[2] = 1.2346;
  RightDihedra& d = a.rightDihedra;
  d.computed = true;
  d.compression = DirectionOf(15, 75);
  d.compressionPercent = 100;
  d.extension = DirectionOf(195.25, 15);
  d.extensionPercent = 87.5;
  d.grid.resize(100);
  StressResult& m = a.michael;
  m.computed = true;
  m.sigma1 = DirectionOf(0, 90);
  m.sigma2 = DirectionOf(100, 0);
  m.sigma3 = DirectionOf(10, 0);
  m.phi = 0.4;
  m.rPrime = 0.4;
  m.regime = "pure extensive";
  m.shmaxDefined = true;
  m.shmax = 100.04;
  m.misfit = {4.25, 50};
  m.rup = {10, 80.5};
  m.meanMisfit = 27.125;
  m.meanRup = 45.25;
  m.hasConfidence = true;
  m.confidence = {1000, 998, 20260113, 8.5, 20.25, 9, 0.25, 0.625};
  a.angelier.reason = "needs at least 3 faults on distinct planes";
  StressResult& i = a.iterative;
  i = m;
  i.hasConfidence = false;
  i.confidence = {};
  i.phi = 0;
  i.rPrime = 0;
  i.regime = "radial extensive";
  i.shmaxDefined = false;
  i.misfit = {0, 22.5};
  i.rup = {50, 75};
  i.meanMisfit = 11.25;
  i.meanRup = 62.5;
  i.rounds = 500;
  i.converged = false;
  return a;
}

TEST(AnalysisJson, ExactBytesOfASmallSite) {
  const SiteAnalysis a = SmallSite();
  const NamedSite sites[] = {{"north \"quarry\"", &a}};
  EXPECT_EQ(
      AnalysisJson(sites),
      R"({"sites":[{"site":"north \"quarry\"","faults":2,"left_out":[{"line":4,"reason":"no lineation"}],)"
      R"("kinematic":{"P":{"trend":10,"plunge":80},"B":{"trend":100,"plunge":0},"T":{"trend":190,)"
      R"("plunge":10},"eigenvalues":[-1.2346,0,1.2346]},"right_dihedra":{"compression":{"trend":15,)"
      R"("plunge":75,"percent":100},"extension":{"trend":195.25,"plunge":15,"percent":87.5}},)"
      R"("stress":{"michael":{"sigma1":{"trend":0,"plunge":90},"sigma2":{"trend":100,"plunge":0},)"
      R"("sigma3":{"trend":10,"plunge":0},"phi":0.4,"r_prime":0.4,"regime":"pure extensive",)"
      R"("shmax":100.04,"mean_misfit":27.13,"mean_rup":45.25,"confidence":{"resamples":1000,)"
      R"("used":998,"seed":20260113,"sigma1":8.5,"sigma2":20.25,"sigma3":9,"phi":[0.25,0.625]}},)"
      R"("angelier":{"reason":"needs at least 3 faults on distinct planes"},"iterative":{"sigma1":{"trend":0,)"
      R"("plunge":90},"sigma2":{"trend":100,"plunge":0},"sigma3":{"trend":10,"plunge":0},)"
      R"("phi":0,"r_prime":0,"regime":"radial extensive","shmax":null,"mean_misfit":11.25,)"
      R"("mean_rup":62.5,"confidence":null,"rounds":500,"converged":false}},"faults_detail":[{"line":3,)"
      R"("P":{"trend":0,"plunge":45},"T":{"trend":180,"plunge":45},"B":{"trend":90,"plunge":0},)"
      R"("misfit":{"michael":4.25,"angelier":null,"iterative":0},"rup":{"michael":10,"angelier":null,)"
      R"("iterative":50}},{"line":5,"P":{"trend":12.35,"plunge":0},"T":{"trend":102.5,"plunge":89.99},)"
      R"("B":{"trend":102.5,"plunge":0},"misfit":{"michael":50,"angelier":null,"iterative":22.5},)"
      R"("rup":{"michael":80.5,"angelier":null,"iterative":75}}]}]})"
      "\n");
}

TEST(AnalysisText, ExactTextOfASmallSite) {
  const SiteAnalysis a = SmallSite();
  const NamedSite sites[] = {{"north \"quarry\"", &a}};
  EXPECT_EQ(AnalysisText(sites), R"(Site north "quarry"
  faults analysed: 2, left out: 1
    line 4: no lineation

Kinematic axes (summed moment tensor, unit weights)
       trend/plunge  eigenvalue
  P    010.0/80.0        -1.235
  B    100.0/00.0         0.000
  T    190.0/10.0         1.235

Right dihedra (100 directions)
  maximum compression  015.0/75.0   100.0 %
  maximum extension    195.3/15.0    87.5 %

Stress inversion      michael            angelier           iterative
  sigma1              000.0/90.0         -                  000.0/90.0
  sigma2              100.0/00.0         -                  100.0/00.0
  sigma3              010.0/00.0         -                  010.0/00.0
  phi (R = 1 - phi)   0.40 (0.60)        -                  0.00 (1.00)
  R'                  0.40               -                  0.00
  regime              pure extensive     -                  radial extensive
  SHmax               100.0              -                  undefined
  mean misfit         27.1               -                  11.3
  mean RUP (%)        45.3               -                  62.5
  michael bootstrap: 1000 resamples (998 used), seed 20260113
    95 % cones: sigma1 8.5, sigma2 20.3, sigma3 9.0 degrees; phi 0.25 to 0.63
  angelier not computed: needs at least 3 faults on distinct planes
  iterative: not converged after 500 rounds

Per fault: misfit in degrees (e below 22.5, a up to 45, p above) and RUP in % (g up to 50,
a up to 75, p above), Angelier's classes; poor: a misfit above 45 or a RUP above 75
   line  P           T           michael           angelier          iterative
                                  misfit      RUP   misfit      RUP   misfit      RUP
      3  000.0/45.0  180.0/45.0      4.3 e   10.0 g      -        -      0.0 e   50.0 g
      5  012.3/00.0  102.5/90.0     50.0 p   80.5 p      -        -     22.5 a   75.0 a  poor
)");
}

TEST(AnalysisCsv, RowsOfFaultsAnalysedAndLeftOutByLine) {
  // The small site (line 4 left out between 3 and 5, angelier not computed) under a
  // name a spreadsheet would take for a formula, then a site whose faults are all left
  // out, its name holding a line feed and its reasons a comma.
  const SiteAnalysis a = SmallSite();
  SiteAnalysis b;
  b.leftOut = {{9, "unknown sense 'X'"}, {10, "numbers, not finite"}};
  const NamedSite sites[] = {{"=north, \"quarry\"", &a}, {"-3 m\nwall", &b}};
  EXPECT_EQ(AnalysisCsv(sites),
            "site,line,p_trend,p_plunge,t_trend,t_plunge,b_trend,b_plunge,michael_misfit,"
            "michael_rup,angelier_misfit,angelier_rup,iterative_misfit,iterative_rup,left_out\r\n"
            "\"'=north, \"\"quarry\"\"\",3,0,45,180,45,90,0,4.25,10,,,0,50,\r\n"
            "\"'=north, \"\"quarry\"\"\",4,,,,,,,,,,,,,no lineation\r\n"
            "\"'=north, \"\"quarry\"\"\",5,12.35,0,102.5,89.99,102.5,0,50,80.5,,,22.5,75,\r\n"
            "'-3 m?wall,9,,,,,,,,,,,,,unknown sense 'X'\r\n"
            "'-3 m?wall,10,,,,,,,,,,,,,\"numbers, not finite\"\r\n");
  // No site: the header alone; a writer fed one site at a time gives the same bytes.
  EXPECT_EQ(AnalysisCsv({}),
            "site,line,p_trend,p_plunge,t_trend,t_plunge,b_trend,b_plunge,michael_misfit,"
            "michael_rup,angelier_misfit,angelier_rup,iterative_misfit,iterative_rup,left_out\r\n");
  AnalysisWriter writer(ReportForm::Csv);
  for (const NamedSite& site : sites) writer.Add(site);
  EXPECT_EQ(writer.Finish(), AnalysisCsv(sites));
}

// The tables' texts are rounded once from the full values: a mean misfit of 2.0499
// that the JSON writes as 2.05 is 2.0 degrees, never 2.1; trends and SHmax that round
// to 360 and 180 are 000; cones only where the bootstrap gave them.
TEST(AnalysisTable, CellsRoundedOnceFromTheFullValues) {
  SiteAnalysis a = SmallSite();
  a.michael.meanMisfit = 2.0499;
  SiteAnalysis b = SmallSite();
  b.michael.sigma1 = DirectionOf(359.6, 0.4);
  b.michael.shmax = 179.7;
  b.michael.confidence.used = 0;
  const NamedSite sites[] = {{"north \"quarry\"", &a}, {"b", &b}};
  ASSERT_NE(AnalysisJson(sites).find("\"mean_misfit\":2.05,"), std::string::npos);
  using Cells = std::vector<std::string>;
  const Cells expected[] = {
      {"north \"quarry\"", "michael", "2", "1", "000/90 ±9°", "100/00 ±20°", "010/00 ±9°", "0.40",
       "pure extensive", "100°", "2.0°", "φ 0.25–0.63, 998 of 1000 resamples"},
      {"north \"quarry\"", "angelier", "2", "1", "needs at least 3 faults on distinct planes", "",
       "", "", "", "", "", ""},
      {"north \"quarry\"", "iterative", "2", "1", "000/90", "100/00", "010/00", "0.00",
       "radial extensive", "undefined", "11.3°", ""},
      {"b", "michael", "2", "1", "000/00", "100/00", "010/00", "0.40", "pure extensive", "000°",
       "27.1°", "no resample determined the tensor"},
  };
  const std::vector<AnalysisTableRow> rows = AnalysisTable(sites);
  ASSERT_EQ(rows.size(), 6u);
  const std::size_t checked[] = {0, 1, 2, 3};
  for (std::size_t i = 0; i < std::size(checked); ++i) {
    const AnalysisTableRow& row = rows[checked[i]];
    EXPECT_EQ(Cells(row.cells.begin(), row.cells.end()), expected[i]) << i;
    EXPECT_EQ(row.computed, checked[i] != 1);
  }
  EXPECT_EQ(kAnalysisTableColumns[4], "σ1");
  EXPECT_EQ(kAnalysisTableColumns[11], "95 % confidence");
}

TEST(ReportFormOfName, ExtensionInAnyCase) {
  const struct {
    const char* name;
    ReportForm form;
  } cases[] = {
      {"a.json", ReportForm::Json},
      {"A.JSON", ReportForm::Json},
      {"site.Json", ReportForm::Json},
      {".json", ReportForm::Json},
      {"dir.d/x.json", ReportForm::Json},
      {"a.csv", ReportForm::Csv},
      {"B.CSV", ReportForm::Csv},
      {".csv", ReportForm::Csv},
      {"", ReportForm::Text},
      {"-", ReportForm::Text},
      {"json", ReportForm::Text},
      {"a.json.txt", ReportForm::Text},
      {"a.jsonl", ReportForm::Text},
      {"a_json", ReportForm::Text},
      {"a.js", ReportForm::Text},
      {"a.csv.txt", ReportForm::Text},
      {"a_csv", ReportForm::Text},
      {"csv", ReportForm::Text},
  };
  for (const auto& c : cases) EXPECT_EQ(ReportFormOfName(c.name), c.form) << c.name;
}

TEST(AnalysisJson, NamesAndReasonsAlwaysGiveValidUtf8Json) {
  // Site names come from the field book and reasons quote it: any bytes at all.
  struct Case {
    std::string bytes;
    std::string json;  // as written between the quotes
    std::string text;  // as written in the report
  };
  const Case cases[] = {
      {"plain", "plain", "plain"},
      {"say \"hi\"", R"(say \"hi\")", "say \"hi\""},
      {"a\\b", R"(a\\b)", "a\\b"},
      {std::string("tab\there\nnul\0x\x7f", 15), R"(tab\u0009here\u000anul\u0000x\u007f)",
       "tab?here?nul?x?"},
      {"\xc2\xb0 and \xe2\x82\xac", "\xc2\xb0 and \xe2\x82\xac", "\xc2\xb0 and \xe2\x82\xac"},
      // Latin-1 degree sign, a cut sequence, an overlong slash, a surrogate: each byte
      // that starts no UTF-8 sequence is U+FFFD.
      {"30\xb0 \xe2\x82 \xc0\xaf \xed\xa0\x80!",
       "30\xef\xbf\xbd \xef\xbf\xbd\xef\xbf\xbd "
       "\xef\xbf\xbd\xef\xbf\xbd "
       "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd!",
       "30\xef\xbf\xbd \xef\xbf\xbd\xef\xbf\xbd \xef\xbf\xbd\xef\xbf\xbd "
       "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd!"},
  };
  for (const Case& c : cases) {
    SiteAnalysis a;
    a.leftOut = {{7, c.bytes}};
    a.kinematic.reason = "no fault with a slip vector";
    a.rightDihedra.reason = "no fault with a slip vector";
    const NamedSite sites[] = {{c.bytes, &a}};
    const std::string json = AnalysisJson(sites);
    EXPECT_TRUE(IsValidUtf8(json)) << c.json;
    EXPECT_NE(json.find("\"site\":\"" + c.json + "\","), std::string::npos) << json;
    EXPECT_NE(json.find("\"reason\":\"" + c.json + "\"}"), std::string::npos) << json;
    const nlohmann::json parsed = nlohmann::json::parse(json);
    EXPECT_EQ(parsed["sites"][0]["left_out"][0]["line"], 7);
    const std::string text = AnalysisText(sites);
    EXPECT_TRUE(IsValidUtf8(text)) << c.text;
    EXPECT_EQ(text.substr(0, 5 + c.text.size() + 1), "Site " + c.text + "\n");
    EXPECT_NE(text.find("line 7: " + c.text + "\n"), std::string::npos) << text;
  }
}

TEST(AnalysisJson, NoSiteAtAll) {
  EXPECT_EQ(AnalysisJson({}), "{\"sites\":[]}\n");
  EXPECT_EQ(AnalysisText({}), "No site to analyse.\n");
}

TEST(AnalysisJson, SiteWithoutFaultsGivesReasonsNotNumbers) {
  // Every fault left out: the parts are reasons, the lists empty, no NaN anywhere.
  const FaultRecord faults[] = {{2, 120, 30, false, 0, 0, 'N'}, {3, 120, 30, true, 45, 20, 0}};
  const SiteAnalysis a = AnalyseSite(faults, {});
  const NamedSite sites[] = {{"", &a}};
  EXPECT_EQ(AnalysisJson(sites),
            R"({"sites":[{"site":"","faults":0,"left_out":[{"line":2,"reason":"no lineation"},)"
            R"({"line":3,"reason":"no sense of slip"}],)"
            R"("kinematic":{"reason":"no fault with a slip vector"},)"
            R"("right_dihedra":{"reason":"no fault with a slip vector"},)"
            R"("stress":{"michael":{"reason":"needs at least 4 faults on distinct planes"},)"
            R"("angelier":{"reason":"needs at least 3 faults on distinct planes"},)"
            R"("iterative":{"reason":"needs at least 4 faults on distinct planes"}},)"
            R"("faults_detail":[]}]})"
            "\n");
  EXPECT_EQ(AnalysisText(sites), R"(Site (no name)
  faults analysed: 0, left out: 2
    line 2: no lineation
    line 3: no sense of slip

Kinematic axes (summed moment tensor, unit weights)
  not computed: no fault with a slip vector

Right dihedra (0 directions)
  not computed: no fault with a slip vector

Stress inversion      michael            angelier           iterative
  sigma1              -                  -                  -
  sigma2              -                  -                  -
  sigma3              -                  -                  -
  phi (R = 1 - phi)   -                  -                  -
  R'                  -                  -                  -
  regime              -                  -                  -
  SHmax               -                  -                  -
  mean misfit         -                  -                  -
  mean RUP (%)        -                  -                  -
  michael not computed: needs at least 4 faults on distinct planes
  angelier not computed: needs at least 3 faults on distinct planes
  iterative not computed: needs at least 4 faults on distinct planes
)");
}

// Axis of a parsed {"trend", "plunge"} against the analysis' vector, to the 2 decimals
// written.
void ExpectAxis(const nlohmann::json& j, const Vector3& v, const std::string& what) {
  const Axis a = AxisOf(v);
  double trend = j.at("trend").get<double>();
  if (trend == 0 && a.trend > 359.99) trend = 360;
  EXPECT_NEAR(trend, a.trend, 0.005 + 1e-9) << what;
  EXPECT_NEAR(j.at("plunge").get<double>(), a.plunge, 0.005 + 1e-9) << what;
}

TEST(AnalysisJson, ParsedBackGivesTheAnalysisToItsDecimals) {
  // Two sites analysed in full (conjugate normal faults and a reverse set), written
  // together, read back with a JSON library: every number is the analysis' to the
  // decimals written, and the per-fault lists follow the analysed faults.
  std::vector<FaultRecord> normal, reverse;
  long line = 1;
  for (int i = 0; i < 12; ++i) {
    const double dd = i % 2 == 0 ? 90 + 7 * i : 270 + 5 * i;
    normal.push_back({line++, dd, 55.0 + i, true, dd, 55.0 + i, 'N'});
  }
  normal.push_back({line++, 10, 40, false, 0, 0, 'N'});
  for (int i = 0; i < 9; ++i) {
    const double dd = 20 * i;
    reverse.push_back({line++, dd, 30.0 + 3 * i, true, dd + 10, 25.0 + 3 * i, 'R'});
  }
  const AnalysisOptions options{.bootstrap = 200, .gridSize = 2000};
  const SiteAnalysis a = AnalyseSite(normal, options), b = AnalyseSite(reverse, options);
  const NamedSite sites[] = {{"east", &a}, {"west", &b}};
  const nlohmann::json j = nlohmann::json::parse(AnalysisJson(sites));
  ASSERT_EQ(j.at("sites").size(), 2u);
  for (std::size_t s = 0; s < 2; ++s) {
    const SiteAnalysis& x = *sites[s].analysis;
    const nlohmann::json& site = j["sites"][s];
    EXPECT_EQ(site.at("site"), sites[s].name);
    EXPECT_EQ(site.at("faults"), x.faults.size());
    EXPECT_EQ(site.at("left_out").size(), x.leftOut.size());
    ASSERT_TRUE(x.kinematic.computed && x.rightDihedra.computed);
    ExpectAxis(site["kinematic"]["P"], x.kinematic.p, "P");
    ExpectAxis(site["kinematic"]["B"], x.kinematic.b, "B");
    ExpectAxis(site["kinematic"]["T"], x.kinematic.t, "T");
    for (std::size_t k = 0; k < 3; ++k)
      EXPECT_NEAR(site["kinematic"]["eigenvalues"][k].get<double>(), x.kinematic.eigenvalues[k],
                  0.00005 + 1e-12);
    ExpectAxis(site["right_dihedra"]["compression"], x.rightDihedra.compression, "compression");
    EXPECT_NEAR(site["right_dihedra"]["extension"]["percent"].get<double>(),
                x.rightDihedra.extensionPercent, 0.005 + 1e-9);
    const struct {
      const char* key;
      const StressResult& r;
    } methods[] = {{"michael", x.michael}, {"angelier", x.angelier}, {"iterative", x.iterative}};
    for (const auto& m : methods) {
      const nlohmann::json& r = site["stress"][m.key];
      ASSERT_TRUE(m.r.computed) << m.key;
      ExpectAxis(r["sigma1"], m.r.sigma1, m.key);
      ExpectAxis(r["sigma2"], m.r.sigma2, m.key);
      ExpectAxis(r["sigma3"], m.r.sigma3, m.key);
      EXPECT_NEAR(r["phi"].get<double>(), m.r.phi, 0.00005 + 1e-12) << m.key;
      EXPECT_NEAR(r["r_prime"].get<double>(), m.r.rPrime, 0.00005 + 1e-12) << m.key;
      EXPECT_EQ(r["regime"], std::string(m.r.regime)) << m.key;
      EXPECT_NEAR(r["mean_rup"].get<double>(), m.r.meanRup, 0.005 + 1e-9) << m.key;
      EXPECT_EQ(r["confidence"].is_null(), !m.r.hasConfidence) << m.key;
      if (m.r.shmaxDefined) {
        EXPECT_NEAR(r["shmax"].get<double>(), m.r.shmax, 0.005 + 1e-9) << m.key;
      } else {
        EXPECT_TRUE(r["shmax"].is_null()) << m.key;
      }
    }
    const nlohmann::json& c = site["stress"]["michael"]["confidence"];
    EXPECT_EQ(c.at("resamples"), 200);
    EXPECT_EQ(c.at("seed"), kDefaultSeed);
    EXPECT_NEAR(c.at("sigma3").get<double>(), x.michael.confidence.sigma3, 0.005 + 1e-9);
    EXPECT_NEAR(c.at("phi")[1].get<double>(), x.michael.confidence.phiHigh, 0.00005 + 1e-12);
    const nlohmann::json& detail = site.at("faults_detail");
    ASSERT_EQ(detail.size(), x.faults.size());
    for (std::size_t i = 0; i < x.faults.size(); ++i) {
      EXPECT_EQ(detail[i]["line"], x.faults[i].line);
      ExpectAxis(detail[i]["T"], x.faultAxes[i].t, "fault T");
      EXPECT_NEAR(detail[i]["misfit"]["angelier"].get<double>(), x.angelier.misfit[i],
                  0.005 + 1e-9);
      EXPECT_NEAR(detail[i]["rup"]["iterative"].get<double>(), x.iterative.rup[i], 0.005 + 1e-9);
    }
  }
  EXPECT_EQ(j["sites"][0]["left_out"][0]["line"], 13);
}

// The keys of an object in the order written.
std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

TEST(AnalysisJson, KeysOfTheDocumentedShape) {
  // The shape programs read, key by key and in order, as the format is published:
  // {"sites": [{"site", "faults", "left_out": [{"line", "reason"}], "kinematic": {"P",
  // "B", "T", "eigenvalues"}, "right_dihedra": {"compression": {"trend", "plunge",
  // "percent"}, "extension": {...}}, "stress": {"michael": R, "angelier": R,
  // "iterative": R}, "faults_detail": [{"line", "P", "T", "B", "misfit": {...}, "rup":
  // {...}}]}]}, R = {"sigma1", "sigma2", "sigma3", "phi", "r_prime", "regime", "shmax",
  // "mean_misfit", "mean_rup", "confidence"}, confidence = {"resamples", "seed",
  // "sigma1", "sigma2", "sigma3", "phi": [low, high]}, an axis {"trend", "plunge"}.
  // Added keys: michael's confidence "used", iterative's "rounds" and "converged".
  std::vector<FaultRecord> faults;
  for (int i = 0; i < 10; ++i) {
    const double dd = i % 2 == 0 ? 90 + 7 * i : 270 + 5 * i;
    faults.push_back({i + 1, dd, 55.0 + i, true, dd, 55.0 + i, 'N'});
  }
  faults.push_back({11, 10, 40, false, 0, 0, 'N'});
  const SiteAnalysis a = AnalyseSite(faults, {.bootstrap = 50, .gridSize = 500});
  const NamedSite sites[] = {{"east", &a}};
  const auto j = nlohmann::ordered_json::parse(AnalysisJson(sites));
  using Names = std::vector<std::string>;
  const Names axis = {"trend", "plunge"}, methods = {"michael", "angelier", "iterative"};
  const Names result = {"sigma1", "sigma2", "sigma3",      "phi",      "r_prime",
                        "regime", "shmax",  "mean_misfit", "mean_rup", "confidence"};
  EXPECT_EQ(Keys(j), Names{"sites"});
  ASSERT_EQ(j["sites"].size(), 1u);
  const auto& site = j["sites"][0];
  EXPECT_EQ(Keys(site), (Names{"site", "faults", "left_out", "kinematic", "right_dihedra", "stress",
                               "faults_detail"}));
  ASSERT_EQ(site["left_out"].size(), 1u);
  EXPECT_EQ(Keys(site["left_out"][0]), (Names{"line", "reason"}));
  EXPECT_EQ(Keys(site["kinematic"]), (Names{"P", "B", "T", "eigenvalues"}));
  for (const char* k : {"P", "B", "T"}) EXPECT_EQ(Keys(site["kinematic"][k]), axis) << k;
  EXPECT_EQ(site["kinematic"]["eigenvalues"].size(), 3u);
  EXPECT_EQ(Keys(site["right_dihedra"]), (Names{"compression", "extension"}));
  for (const char* k : {"compression", "extension"})
    EXPECT_EQ(Keys(site["right_dihedra"][k]), (Names{"trend", "plunge", "percent"})) << k;
  EXPECT_EQ(Keys(site["stress"]), methods);
  Names iterative = result;
  iterative.insert(iterative.end(), {"rounds", "converged"});
  EXPECT_EQ(Keys(site["stress"]["michael"]), result);
  EXPECT_EQ(Keys(site["stress"]["angelier"]), result);
  EXPECT_EQ(Keys(site["stress"]["iterative"]), iterative);
  for (const std::string& m : methods) {
    for (const char* k : {"sigma1", "sigma2", "sigma3"})
      EXPECT_EQ(Keys(site["stress"][m][k]), axis) << m << " " << k;
    const std::string regime = site["stress"][m]["regime"];
    EXPECT_TRUE(regime == "radial extensive" || regime == "pure extensive" ||
                regime == "transtensive" || regime == "pure strike-slip" ||
                regime == "transpressive" || regime == "pure compressive" ||
                regime == "radial compressive")
        << regime;
  }
  const auto& confidence = site["stress"]["michael"]["confidence"];
  EXPECT_EQ(Keys(confidence),
            (Names{"resamples", "used", "seed", "sigma1", "sigma2", "sigma3", "phi"}));
  EXPECT_EQ(confidence["phi"].size(), 2u);
  EXPECT_TRUE(site["stress"]["angelier"]["confidence"].is_null());
  ASSERT_EQ(site["faults_detail"].size(), 10u);
  for (const auto& fault : site["faults_detail"]) {
    EXPECT_EQ(Keys(fault), (Names{"line", "P", "T", "B", "misfit", "rup"}));
    for (const char* k : {"P", "T", "B"}) EXPECT_EQ(Keys(fault[k]), axis) << k;
    EXPECT_EQ(Keys(fault["misfit"]), methods);
    EXPECT_EQ(Keys(fault["rup"]), methods);
  }
}

TEST(AnalysisText, SameBytesUnderACommaLocale) {
  const SiteAnalysis a = SmallSite();
  const NamedSite sites[] = {{"north", &a}};
  const std::string json = AnalysisJson(sites), text = AnalysisText(sites),
                    csv = AnalysisCsv(sites);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine";
  }
  const std::locale old = std::locale::global(std::locale("de_DE.UTF-8"));
  const std::string germanJson = AnalysisJson(sites), germanText = AnalysisText(sites),
                    germanCsv = AnalysisCsv(sites);
  std::locale::global(old);
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(germanJson, json);
  EXPECT_EQ(germanText, text);
  EXPECT_EQ(germanCsv, csv);
}

}  // namespace
}  // namespace orvane::analysis
