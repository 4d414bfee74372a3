// StraboSpot project exports (JSON): the faults among the spots' orientation data.
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "angles.h"
#include "book_lines.h"
#include "format_readers.h"
#include "numbers.h"

namespace orvane {

namespace {

using Json = nlohmann::ordered_json;  // spots in the order of the file

// Where each object began: kept in the object under a key no export uses, since the
// JSON library does not tell positions.
const std::string kLineKey("\0line", 5);

constexpr int kMaxDepth = 64;

// The line where the text's brackets, outside strings, first nest deeper than
// kMaxDepth; 0 when they never do.
long TooDeep(std::string_view text) {
  int depth = 0;
  long line = 1;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') ++line;
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return line;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return 0;
}

// Reads the text for the parser and counts the line breaks it has passed.
class CountingIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator() = default;
  CountingIterator(const char* p, long* lines) : p_(p), lines_(lines) {}
  reference operator*() const { return *p_; }
  CountingIterator& operator++() {
    if (*p_ == '\n') ++*lines_;
    ++p_;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& other) const { return p_ == other.p_; }

 private:
  const char* p_ = nullptr;
  long* lines_ = nullptr;
};

long LineOf(const Json& object) {
  const auto it = object.find(kLineKey);
  return it != object.end() && it->is_number_integer() ? it->get<long>() : 0;
}

// The object without the line keys, as the record's text.
Json Stripped(Json value) {
  if (value.is_object()) {
    value.erase(kLineKey);
    for (auto& [key, member] : value.items()) member = Stripped(std::move(member));
  } else if (value.is_array()) {
    for (auto& member : value) member = Stripped(std::move(member));
  }
  return value;
}

std::optional<double> NumberOf(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  if (it->is_number()) return it->get<double>();
  if (it->is_string()) return StrToFloat(it->get_ref<const std::string&>());
  return std::nullopt;
}

std::string TextOf(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return it->dump();
  return {};
}

// The dip direction of a planar orientation, or its strike's by the right-hand rule.
std::optional<double> DipDirectionOf(const Json& planar) {
  if (const auto dipDirection = NumberOf(planar, "dip_direction")) return dipDirection;
  if (const auto strike = NumberOf(planar, "strike")) return WrapDegrees(*strike + 90);
  return std::nullopt;
}

void AddFault(TranslatedBook& book, const Json& fault, const std::string& comment,
              const std::string& bedding, const ReaderOptions& options) {
  BookLine plane;
  const std::optional<double> dipDirection = DipDirectionOf(fault);
  const auto dip = NumberOf(fault, "dip");
  if (dipDirection && dip) plane.Plane(*dipDirection, *dip);
  if (!bedding.empty()) plane.Bedding(bedding);

  std::vector<const Json*> lineations;
  if (const auto it = fault.find("associated_orientation"); it != fault.end() && it->is_array()) {
    for (const auto& entry : *it) {
      if (entry.is_object() && TextOf(entry, "type") == "linear_orientation") {
        lineations.push_back(&entry);
      }
    }
  }
  const std::string type = TextOf(fault, "fault_or_sz_type");
  const std::string movement = TextOf(fault, "movement");
  const auto add = [&](BookLine line, const Json* lineation) {
    std::optional<double> rake;
    char sense = SenseOfWord(type);
    if (lineation) {
      const auto trend = NumberOf(*lineation, "trend");
      const auto plunge = NumberOf(*lineation, "plunge");
      if (trend && plunge) {
        line.Lineation(*trend, *plunge);
        if (dipDirection && dip) rake = RakeFromStrike(*dipDirection, *dip, *trend, *plunge);
      }
    }
    if (sense == 'o') sense = rake ? ObliqueSense(type, *rake) : 0;
    if (sense == 0) {
      sense = movement == "right_lateral" ? 'D' : movement == "left_lateral" ? 'S' : 0;
    }
    line.Sense(sense);
    Json record = fault;
    if (lineation) record["associated_orientation"] = Json::array({*lineation});
    const long where = lineation ? LineOf(*lineation) : LineOf(fault);
    book.Add(line.Text(options, comment, Stripped(std::move(record)).dump()), where, true);
  };
  if (lineations.empty()) add(plane, nullptr);
  for (const Json* lineation : lineations) add(plane, lineation);
}

bool IsPlanar(const Json& entry, const char* featureType) {
  return entry.is_object() && TextOf(entry, "type") == "planar_orientation" &&
         TextOf(entry, "feature_type") == featureType;
}

// The faults of one spot, which is their site (by its name, else its id). The spot's
// bedding measurements, averaged, are the bedding field of its faults' lines.
void AddSpot(TranslatedBook& book, const Json& spot, const ReaderOptions& options) {
  if (!spot.is_object()) return;
  const auto props = spot.find("properties");
  const Json& p = props != spot.end() && props->is_object() ? *props : spot;
  const auto data = p.find("orientation_data");
  if (data == p.end() || !data->is_array()) return;
  std::string comment;
  const std::string name = TextOf(p, "name");
  if (!name.empty()) AppendCommentPart(comment, "spot " + name);
  std::string id = TextOf(p, "id");
  if (id.empty()) id = TextOf(spot, "id");
  if (!id.empty()) AppendCommentPart(comment, "id " + id);
  book.EnterSite(name.empty() ? id : name);
  MeanPlane mean;
  for (const auto& entry : *data) {
    if (!IsPlanar(entry, "bedding")) continue;
    const auto dipDirection = DipDirectionOf(entry);
    const auto dip = NumberOf(entry, "dip");
    if (dipDirection && dip && IsFoldableDip(*dip)) mean.Add(*dipDirection, *dip);
  }
  const std::string bedding = mean.Token().value_or(std::string());
  for (const auto& entry : *data) {
    if (IsPlanar(entry, "fault")) AddFault(book, entry, comment, bedding, options);
  }
}

// Reads the project as the parser passes through it, keeping one spot of "spotsDb" at
// a time: the file's other values are only checked, and each spot is translated as
// soon as it is complete. A whole project held as JSON values costs many times its
// size, and the JSON library's ordered objects find a key by looking at every key
// before it, which made a project of n spots cost n * n.
//
// As when the whole project is held, a key given twice keeps the place of its first
// value and the last value: a second "spotsDb" replaces the first, a spot of a
// repeated key stands where the first one stood.
class SpotsReader final : public nlohmann::json_sax<Json> {
  using KeyIndex = std::unordered_map<std::string, std::size_t>;
  static constexpr std::size_t kIndexedMembers = 32;

 public:
  SpotsReader(const long& lines, const ReaderOptions& options) : lines_(lines), options_(options) {}

  bool null() override { return Value(Json()); }
  bool boolean(bool value) override { return Value(Json(value)); }
  bool number_integer(number_integer_t value) override { return Value(Json(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Value(Json(value)); }
  bool number_float(number_float_t value, const string_t&) override { return Value(Json(value)); }
  bool string(string_t& value) override { return Value(Json(std::move(value))); }
  bool binary(binary_t& value) override { return Value(Json::binary(std::move(value))); }

  bool start_object(std::size_t) override { return Start(Json::value_t::object); }
  bool start_array(std::size_t) override { return Start(Json::value_t::array); }
  bool end_object() override { return End(); }
  bool end_array() override { return End(); }

  bool key(string_t& key) override {
    if (!building_.empty()) {
      member_ = &Member(std::move(key));
    } else if (depth_ == 1) {
      rootKey_ = key;
    } else if (depth_ == 2 && inSpots_) {
      spotKey_ = key;
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    error_ = e.what();
    return false;
  }

  const std::string& Error() const { return error_; }
  bool HasSpots() const { return rootIsObject_ && hasSpots_; }

  // The spots' lines, in the order of the spots.
  TranslatedBook Book() {
    TranslatedBook book;
    for (TranslatedBook& spot : spots_) {
      for (std::size_t i = 0; i < spot.lines.size(); ++i) {
        book.EnterSite(spot.SiteOfLine(i));
        book.Add(std::move(spot.lines[i]), spot.sourceLines[i], false);
      }
      book.records += spot.records;
    }
    return book;
  }

 private:
  bool SpotsValueNow() const { return depth_ == 1 && rootIsObject_ && rootKey_ == "spotsDb"; }
  bool SpotNow() const { return depth_ == 2 && inSpots_; }

  // The lines of the spot that begins now, in the place of its key.
  TranslatedBook& NewSpot() {
    if (!spotsAreObject_) return spots_.emplace_back();
    const auto [at, added] = spotOfKey_.try_emplace(spotKey_, spots_.size());
    if (added) return spots_.emplace_back();
    return spots_[at->second] = TranslatedBook();
  }

  // The member of the innermost object named `key`, added when it has none. The
  // library's objects look a key up member by member: an object of many members
  // gets an index of its keys, so that a spot of n members costs n, not n * n.
  Json& Member(std::string key) {
    Json::object_t& members = building_.back()->get_ref<Json::object_t&>();
    std::unique_ptr<KeyIndex>& index = indexes_.back();
    if (!index && members.size() < kIndexedMembers) return members[key];
    Json::object_t::Container& list = members;
    if (!index) {
      index = std::make_unique<KeyIndex>();
      for (std::size_t i = 0; i < list.size(); ++i) index->try_emplace(list[i].first, i);
    }
    const auto [at, added] = index->try_emplace(key, list.size());
    if (!added) return list[at->second].second;
    return list.emplace_back(std::move(key), Json()).second;
  }

  // Where a value inside the spot being built goes.
  Json& Place(Json value) {
    Json& parent = *building_.back();
    if (parent.is_array()) return parent.emplace_back(std::move(value));
    return *member_ = std::move(value);
  }

  bool Value(Json value) {
    if (!building_.empty()) {
      Place(std::move(value));
    } else if (SpotsValueNow()) {
      hasSpots_ = false;
    } else if (SpotNow()) {
      NewSpot();  // no spot: it holds no faults, and replaces one of the same key
    }
    return true;
  }

  bool Start(Json::value_t type) {
    if (!building_.empty()) {
      building_.push_back(&Place(Json(type)));
      indexes_.emplace_back();
    } else if (depth_ == 0) {
      rootIsObject_ = type == Json::value_t::object;
    } else if (SpotsValueNow()) {
      hasSpots_ = true;
      inSpots_ = true;
      spotsAreObject_ = type == Json::value_t::object;
      spots_.clear();
      spotOfKey_.clear();
    } else if (SpotNow()) {
      spot_ = Json(type);
      building_.push_back(&spot_);
      indexes_.emplace_back();
    }
    if (type == Json::value_t::object && !building_.empty()) starts_.push_back(lines_ + 1);
    ++depth_;
    return true;
  }

  bool End() {
    --depth_;
    if (building_.empty()) {
      if (depth_ == 1) inSpots_ = false;
      return true;
    }
    Json& closed = *building_.back();
    if (closed.is_object()) {
      closed[kLineKey] = starts_.back();
      starts_.pop_back();
    }
    building_.pop_back();
    indexes_.pop_back();
    if (building_.empty()) {
      AddSpot(NewSpot(), spot_, options_);
      spot_ = Json();
    }
    return true;
  }

  const long& lines_;
  const ReaderOptions& options_;
  int depth_ = 0;
  bool rootIsObject_ = false;
  std::string rootKey_;
  bool hasSpots_ = false, inSpots_ = false, spotsAreObject_ = false;
  std::string spotKey_;
  std::vector<TranslatedBook> spots_;
  std::unordered_map<std::string, std::size_t> spotOfKey_;
  Json spot_;
  std::vector<Json*> building_;                     // the open values of the spot being built
  std::vector<std::unique_ptr<KeyIndex>> indexes_;  // of each of them, once it is large
  Json* member_ = nullptr;                          // the member of the innermost object named last
  std::vector<long> starts_;                        // the lines where its open objects began
  std::string error_;
};

}  // namespace

TranslatedBook ReadStraboSpotProject(std::string_view text, const ReaderOptions& options) {
  // Deep nesting is no export, and the JSON library copies and frees nested values
  // recursively: such a text is refused before it is parsed.
  if (const long line = TooDeep(text)) {
    throw ReaderStopped(
        "not a StraboSpot project: nested more than " + std::to_string(kMaxDepth) + " levels deep",
        line);
  }
  long lines = 0;
  SpotsReader reader(lines, options);
  if (!Json::sax_parse(CountingIterator(text.data(), &lines),
                       CountingIterator(text.data() + text.size(), &lines), &reader)) {
    throw ReaderStopped("not a StraboSpot project: " + reader.Error(), lines + 1);
  }
  if (!reader.HasSpots()) throw ReaderStopped("not a StraboSpot project: it has no \"spotsDb\"", 0);
  return reader.Book();
}

}  // namespace orvane
