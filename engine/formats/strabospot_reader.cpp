// StraboSpot project exports (JSON): the faults among the spots' orientation data.
#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <iterator>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "angles.h"
#include "book_lines.h"
#include "format_readers.h"
#include "numbers.h"
#include "text.h"

namespace orvane {

namespace {

using Json = nlohmann::ordered_json;  // spots in the order of the file

// Where each object began: kept in the object under a key no export uses, since the
// JSON library does not tell positions.
const std::string kLineKey("\0line", 5);

constexpr int kMaxDepth = 64;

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

// The text as the parser reads it, byte by byte: a whole text, or the pieces a
// StraboSpotPieces reader is fed. It counts lines and keeps the bytes of the current
// line read last, to quote where the text stops being JSON.
class Feed {
 public:
  virtual ~Feed() = default;

  // True when no byte is left: the last piece has been read to its end (or the
  // reading is given up).
  bool AtEnd() {
    while (at_ == piece_.size()) {
      if (last_ || !Next()) return ended_ = true;
    }
    return false;
  }
  // True once AtEnd has been.
  bool Ended() const { return ended_; }
  char Byte() const { return piece_[at_]; }
  void Advance() {
    const char c = piece_[at_++];
    if (c == '\n') {
      ++lines_;
      column_ = 0;
      seen_.clear();
      return;
    }
    ++column_;
    if (seen_.size() == kSeenBytes) seen_.erase(0, kSeenBytes / 2);
    seen_.push_back(c);
  }

  long Lines() const { return lines_; }    // line breaks read
  long Column() const { return column_; }  // bytes read of the current line
  // The last bytes read of the current line, "..." in front when they are not all.
  std::string Seen() const {
    constexpr std::size_t kQuoted = 40;
    std::size_t from = seen_.size() > kQuoted ? seen_.size() - kQuoted : 0;
    while (from < seen_.size() && (static_cast<unsigned char>(seen_[from]) & 0xC0) == 0x80) ++from;
    return (from > 0 || column_ > static_cast<long>(seen_.size()) ? "..." : "") +
           seen_.substr(from);
  }

 protected:
  // Sets the next piece; false when there is none.
  virtual bool Next() = 0;
  void Set(std::string_view piece, bool last) {
    piece_ = piece;
    at_ = 0;
    last_ = last;
  }

 private:
  static constexpr std::size_t kSeenBytes = 80;
  std::string_view piece_;
  std::size_t at_ = 0;
  bool last_ = false;
  long lines_ = 0;
  long column_ = 0;
  std::string seen_;
  bool ended_ = false;
};

class WholeText final : public Feed {
 public:
  explicit WholeText(std::string_view text) { Set(text, true); }

 private:
  bool Next() override { return false; }
};

// The parser's view of a Feed. Its iterators are single-pass: equal to the end once
// the feed has no byte left.
class FeedIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = char;

  FeedIterator() = default;
  explicit FeedIterator(Feed* feed) : feed_(feed) {}
  char operator*() const { return feed_->Byte(); }
  FeedIterator& operator++() {
    feed_->Advance();
    return *this;
  }
  bool operator==(const FeedIterator& other) const { return AtEnd() == other.AtEnd(); }

 private:
  bool AtEnd() const { return !feed_ || feed_->AtEnd(); }
  Feed* feed_ = nullptr;
};

// A text quoted in a message: JSON-escaped, at most about 60 bytes.
std::string Quoted(const std::string& text) {
  constexpr std::size_t kMost = 60;
  std::string quoted = Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
  if (quoted.size() > kMost) {
    std::size_t cut = kMost;
    while (cut > 0 && (static_cast<unsigned char>(quoted[cut]) & 0xC0) == 0x80) --cut;
    quoted = quoted.substr(0, cut) + "...\"";
  }
  return quoted;
}

// The spot keys read, to tell one given twice. Exports key the spots by their ids,
// numbers of about 14 digits: those are kept as numbers in a table of their own (open
// addressing), about 11 bytes a key where a set of strings takes about 75; other keys
// as strings.
class KeySet {
 public:
  // False when `key` is there already; else adds it.
  bool Insert(const std::string& key) {
    if (const auto number = Number(key)) return Insert(*number);
    return others_.insert(key).second;
  }

 private:
  // The number a key of decimal digits writes, when no other key writes it: without
  // leading zeros and of at most 18 digits.
  static std::optional<std::uint64_t> Number(std::string_view key) {
    if (key.empty() || key.size() > 18 || (key[0] == '0' && key.size() > 1)) return {};
    std::uint64_t number = 0;
    for (const char c : key) {
      if (c < '0' || c > '9') return {};
      number = number * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return number;
  }

  static std::size_t Slot(std::uint64_t number, std::size_t mask) {
    number ^= number >> 33;
    number *= 0xFF51AFD7ED558CCDu;
    number ^= number >> 33;
    return static_cast<std::size_t>(number) & mask;
  }

  bool Insert(std::uint64_t number) {
    if ((count_ + 1) * 4 > slots_.size() * 3) Grow();
    const std::uint64_t stored = number + 1;  // 0 marks a free slot
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Slot(number, mask);; i = (i + 1) & mask) {
      if (slots_[i] == stored) return false;
      if (slots_[i] == 0) {
        slots_[i] = stored;
        ++count_;
        return true;
      }
    }
  }

  void Grow() {
    std::vector<std::uint64_t> slots(std::max<std::size_t>(64, slots_.size() * 2), 0);
    const std::size_t mask = slots.size() - 1;
    for (const std::uint64_t stored : slots_) {
      if (stored == 0) continue;
      std::size_t i = Slot(stored - 1, mask);
      while (slots[i] != 0) i = (i + 1) & mask;
      slots[i] = stored;
    }
    slots_.swap(slots);
  }

  std::vector<std::uint64_t> slots_;  // the numbers plus 1; 0 for none
  std::size_t count_ = 0;
  std::unordered_set<std::string> others_;
};

// Reads the project as the parser passes through it, keeping one spot of "spotsDb" at
// a time: the file's other values are only checked, and each spot is translated as
// soon as it is complete, its lines added to the book. A whole project held as JSON
// values costs many times its size, and the JSON library's ordered objects find a key
// by looking at every key before it, which made a project of n spots cost n * n.
//
// A spot key given twice, or a second "spotsDb", stops the reader: no export writes
// either, and which spot was meant would be a guess. The keys of the spots read are
// kept to tell.
class SpotsReader final : public nlohmann::json_sax<Json> {
  using KeyIndex = std::unordered_map<std::string, std::size_t>;
  static constexpr std::size_t kIndexedMembers = 32;

 public:
  SpotsReader(const Feed& feed, const ReaderOptions& options, TranslatedBook*& book)
      : feed_(feed), options_(options), book_(book) {}

  bool null() override { return Value(Json()); }
  bool boolean(bool value) override { return Value(Json(value)); }
  bool number_integer(number_integer_t value) override {
    if (DeclinationNow()) book_->recordedDeclination = std::to_string(value);
    return Value(Json(value));
  }
  bool number_unsigned(number_unsigned_t value) override {
    if (DeclinationNow()) book_->recordedDeclination = std::to_string(value);
    return Value(Json(value));
  }
  bool number_float(number_float_t value, const string_t& text) override {
    if (DeclinationNow()) book_->recordedDeclination = text;
    return Value(Json(value));
  }
  bool string(string_t& value) override {
    if (DeclinationNow()) book_->recordedDeclination = value;
    return Value(Json(std::move(value)));
  }
  bool binary(binary_t& value) override { return Value(Json::binary(std::move(value))); }

  bool start_object(std::size_t) override { return Start(Json::value_t::object); }
  bool start_array(std::size_t) override { return Start(Json::value_t::array); }
  bool end_object() override { return End(); }
  bool end_array() override { return End(); }

  bool key(string_t& key) override {
    if (!building_.empty()) {
      member_ = &Member(std::move(key));
    } else if (depth_ == 2 && inSpots_) {
      if (!spotKeys_.Insert(key)) {
        return Stop("the spot key " + Quoted(key) +
                    " is given twice in \"spotsDb\"; an export gives each spot once");
      }
    } else {
      if (depth_ == 1 && key == "spotsDb") {
        if (hasSpotsKey_) {
          return Stop("\"spotsDb\" is given twice; an export gives it once");
        }
        hasSpotsKey_ = true;
      }
      path_.back() = std::move(key);
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    if (!stop_.empty()) return false;  // a stop of ours, or a reading given up
    line_ = feed_.Lines() + 1;
    if (feed_.Ended()) {
      stop_ = "not a StraboSpot project: the text ends inside a JSON value";
    } else {
      stop_ = "not a StraboSpot project: not JSON at byte " + std::to_string(feed_.Column()) +
              " of the line: " + feed_.Seen();
    }
    return false;
  }

  // What stopped the reader ("" when nothing did), and the line.
  const std::string& StopMessage() const { return stop_; }
  long StopLine() const { return line_; }
  bool HasSpots() const { return rootIsObject_ && hasSpots_; }

 private:
  bool Stop(std::string message) {
    stop_ = "not a StraboSpot project: " + std::move(message);
    line_ = feed_.Lines() + 1;
    return false;
  }

  bool SpotsValueNow() const { return depth_ == 1 && rootIsObject_ && path_[0] == "spotsDb"; }
  bool SpotNow() const { return depth_ == 2 && inSpots_; }
  // The project's "magnetic_declination", in "projectDb", "project", "description".
  bool DeclinationNow() const {
    return building_.empty() && depth_ == 4 && path_[0] == "projectDb" && path_[1] == "project" &&
           path_[2] == "description" && path_[3] == "magnetic_declination";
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
    }
    return true;  // a spot that is no object or list holds no faults
  }

  bool Start(Json::value_t type) {
    // Deep nesting is no export, and the JSON library copies and frees nested values
    // recursively.
    if (depth_ == kMaxDepth) {
      return Stop("nested more than " + std::to_string(kMaxDepth) + " levels deep");
    }
    if (!building_.empty()) {
      building_.push_back(&Place(Json(type)));
      indexes_.emplace_back();
    } else if (SpotNow()) {
      spot_ = Json(type);
      building_.push_back(&spot_);
      indexes_.emplace_back();
    } else {
      if (depth_ == 0) rootIsObject_ = type == Json::value_t::object;
      if (SpotsValueNow()) {
        hasSpots_ = true;
        inSpots_ = true;
      }
      path_.emplace_back();
    }
    if (type == Json::value_t::object && !building_.empty()) starts_.push_back(feed_.Lines() + 1);
    ++depth_;
    return true;
  }

  bool End() {
    --depth_;
    if (building_.empty()) {
      path_.pop_back();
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
      AddSpot(*book_, spot_, options_);
      spot_ = Json();
    }
    return true;
  }

  const Feed& feed_;
  const ReaderOptions& options_;
  TranslatedBook*& book_;
  int depth_ = 0;
  bool rootIsObject_ = false;
  std::vector<std::string> path_;  // the keys to the value read, outside the spots
  bool hasSpotsKey_ = false, hasSpots_ = false, inSpots_ = false;
  KeySet spotKeys_;
  Json spot_;
  std::vector<Json*> building_;                     // the open values of the spot being built
  std::vector<std::unique_ptr<KeyIndex>> indexes_;  // of each of them, once it is large
  Json* member_ = nullptr;                          // the member of the innermost object named last
  std::vector<long> starts_;                        // the lines where its open objects began
  std::string stop_;
  long line_ = 0;
};

// Parses what `feed` gives, adding the lines to *book; throws ReaderStopped.
void ReadProject(Feed& feed, const ReaderOptions& options, TranslatedBook*& book) {
  SpotsReader spots(feed, options, book);
  const bool read = Json::sax_parse(FeedIterator(&feed), FeedIterator(), &spots);
  if (!read) throw ReaderStopped(spots.StopMessage(), spots.StopLine());
  if (!spots.HasSpots()) throw ReaderStopped("not a StraboSpot project: it has no \"spotsDb\"", 0);
}

// The piece reader. The JSON library's parser asks for the text byte by byte and
// cannot be left midway, so it runs on a thread of its own, one side waiting while
// the other works: Read hands the parser a piece and waits until it has read it
// through (its lines then in the book) or has ended.
class StraboSpotPieces final : public PieceReader, private Feed {
 public:
  explicit StraboSpotPieces(const ReaderOptions& options) : options_(options) {}

  ~StraboSpotPieces() override {
    if (!thread_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      giveUp_ = true;
      parserTurn_ = true;
    }
    turn_.notify_all();
    thread_.join();
  }

  void Read(std::string_view piece, bool last, TranslatedBook& book) override {
    if (ended_) return;
    std::unique_lock lock(mutex_);
    piece_ = piece;
    last_ = last;
    book_ = &book;
    parserTurn_ = true;
    if (!thread_.joinable()) {
      thread_ = std::thread([this] { Parse(); });
    } else {
      turn_.notify_all();
    }
    turn_.wait(lock, [this] { return !parserTurn_; });
    if (!ended_) return;
    lock.unlock();
    thread_.join();
    if (error_) std::rethrow_exception(error_);
  }

 private:
  void Parse() {
    {
      std::lock_guard lock(mutex_);
      Set(piece_, last_);
    }
    try {
      ReadProject(*this, options_, book_);
    } catch (...) {
      error_ = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      ended_ = true;
      parserTurn_ = false;
    }
    turn_.notify_all();
  }

  // On the parser's thread: hands the turn back and waits for the next piece.
  bool Next() override {
    std::unique_lock lock(mutex_);
    if (!giveUp_) {
      parserTurn_ = false;
      turn_.notify_all();
      turn_.wait(lock, [this] { return parserTurn_; });
    }
    if (giveUp_) {
      Set({}, true);
      return false;
    }
    Set(piece_, last_);
    return true;
  }

  const ReaderOptions options_;
  std::mutex mutex_;
  std::condition_variable turn_;
  bool parserTurn_ = false;
  bool giveUp_ = false;
  bool ended_ = false;
  std::string_view piece_;
  bool last_ = false;
  TranslatedBook* book_ = nullptr;
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace

TranslatedBook ReadStraboSpotProject(std::string_view text, const ReaderOptions& options) {
  TranslatedBook book;
  TranslatedBook* into = &book;
  WholeText feed(text);
  ReadProject(feed, options, into);
  return book;
}

std::unique_ptr<PieceReader> StraboSpotPieceReader(const ReaderOptions& options) {
  return std::make_unique<StraboSpotPieces>(options);
}

std::string RecordedDeclinationNote(std::string_view recorded, std::string_view runDeclination) {
  const std::string_view text = Trim(recorded);
  const std::optional<double> value = StrToFloat(text);
  const std::optional<double> run = StrToFloat(runDeclination);
  if (text.empty() || (value && *value == 0) || !run) return {};
  std::string note = "the project records a magnetic declination of ";
  if (value) {
    note += std::string(text) + " degrees (east positive)";
  } else {
    note += "\"" + std::string(text) + "\"";
  }
  note +=
      ", which StraboSpot may or may not have applied to its measurements: they are read "
      "as stored, ";
  std::string projects;  // the project's declination as the run reads one
  if (value) AppendFieldNumber(projects, -*value);
  if (*run == 0) {
    note += "with no declination applied";
    if (value)
      note += "; a declination of " + projects + " (west positive) would apply the project's";
  } else {
    std::string own;
    AppendFieldNumber(own, *run);
    note += "and the run's declination of " + own + " (west positive)";
    if (value && *run == -*value) note += ", the project's,";
    note += " is applied";
  }
  return note;
}

}  // namespace orvane
