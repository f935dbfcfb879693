/*
 * Checks how JSON text becomes C++ records: which values a field accepts, what stays when one is
 * refused and how the messages read. Sample names its fields once in Map, where each Field call
 * ties a JSON key to a member. Trouble is reported at two levels: text that does not parse or has
 * the wrong outer shape fails the Result, while a bad field leaves the Result ok, keeps its
 * default and adds a warning. The tests therefore look at ok() before they touch the value or the
 * warnings.
 */
#include "engine/core/JsonReader.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace horde {
namespace {

// The values are spelled out because JSON carries the number: theme 2 reads as Sunset, and the
// name as a string is refused.
enum class Theme { Night = 0, Morning = 1, Sunset = 2 };

// Holds a field of each kind the tests read. Defaults such as 100, {1.f} and Morning differ from
// zero or empty, so a kept default can be told from a field that was reset.
struct Sample {
    int coin = 100;
    float volume = 0.25f;
    double precise = 0.5;
    bool boss = false;
    std::string username = "Player Name";
    std::vector<int> obtained;
    std::vector<float> weights{1.f};
    std::vector<std::string> tags{"default"};
    Theme theme = Theme::Morning;

    // A template, so any mapper with a suitable Field can walk the record. The quoted key is what
    // the JSON must contain; the member name plays no part.
    template <class M>
    void Map(M& m) {
        m.Field("coin", coin);
        m.Field("volume", volume);
        m.Field("precise", precise);
        m.Field("boss", boss);
        m.Field("username", username);
        m.Field("obtained", obtained);
        m.Field("weights", weights);
        m.Field("tags", tags);
        m.Field("theme", theme);
    }
    // Compares all members, so one check against Sample{} shows that no field was touched.
    bool operator==(const Sample&) const = default;
};

TEST(JsonReader, FillsFieldsByNameKeepsDefaultsForMissingKeysAndIgnoresUnknownOnes) {
    Result<JsonMapped<Sample>> read = JsonReader::ReadObject<Sample>(R"({
        "tags": ["a", "\u00e9"], "coin": 7, "unknown": {"deep": [1, 2]}, "boss": true,
        "obtained": [2001, 2003], "theme": 2, "username": "Zo\u00eb"
    })");
    ASSERT_TRUE(read.ok()) << read.error();
    Sample expected;
    expected.coin = 7;
    expected.boss = true;
    // In the raw string above, the escape reaches the reader as plain characters; here the
    // compiler turns it into the letter. Equality therefore shows that the reader decodes it.
    expected.username = "Zo\u00eb";
    expected.obtained = {2001, 2003};
    expected.tags = {"a", "\u00e9"};
    expected.theme = Theme::Sunset;
    EXPECT_EQ(read.value().value, expected);  // volume, precise and weights keep their defaults
    EXPECT_TRUE(read.value().warnings.empty());

    Result<JsonMapped<Sample>> empty = JsonReader::ReadObject<Sample>("{}");
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty.value().value, Sample{});
}

TEST(JsonReader, WrongTypeKeepsTheDefaultAndNamesFieldAndExpectation) {
    struct Case {
        const char* json;
        const char* warning;
    };
    // 3000000000 is above the int maximum of 2147483647, and 1e39 is above the largest float,
    // about 3.4e38. One bad element refuses the whole array: [1, "2", 3] leaves `obtained` empty
    // instead of holding 1 and 3, and the message counts elements from 0.
    const Case cases[] = {
        {R"({"coin": "100"})", "field 'coin': expected an integer, found a string"},
        {R"({"coin": 2.5})", "field 'coin': expected an integer, found 2.5"},  // never truncated
        {R"({"coin": 3000000000})", "field 'coin': expected an integer from -2147483648 to 2147483647"},
        {R"({"coin": -3000000000})", "field 'coin': expected an integer from"},
        {R"({"coin": 1e10})", "field 'coin': expected an integer from"},
        {R"({"coin": null})", "field 'coin': expected an integer, found null"},  // null is not "missing"
        {R"({"volume": "loud"})", "field 'volume': expected a number, found a string"},
        {R"({"volume": 1e39})", "field 'volume': expected a number within float range"},
        {R"({"precise": [1]})", "field 'precise': expected a number, found an array"},
        {R"({"boss": 1})", "field 'boss': expected true or false, found 1"},
        {R"({"username": 5})", "field 'username': expected a string, found 5"},
        {R"({"obtained": 2001})", "field 'obtained': expected an array, found 2001"},
        {R"({"obtained": [1, "2", 3]})", "field 'obtained': element 1: expected an integer, found a string"},
        {R"({"weights": [0.5, true]})", "field 'weights': element 1: expected a number, found a boolean"},
        {R"({"tags": [{"a": 1}]})", "field 'tags': element 0: expected a string, found an object"},
        {R"({"theme": "Sunset"})", "field 'theme': expected an integer, found a string"},
    };
    for (const Case& c : cases) {
        Result<JsonMapped<Sample>> read = JsonReader::ReadObject<Sample>(c.json);
        ASSERT_TRUE(read.ok()) << c.json << ": " << read.error();
        // Comparing the whole record also catches an array left half filled: after [0.5, true],
        // `weights` must still be {1.f}.
        EXPECT_EQ(read.value().value, Sample{}) << c.json;
        ASSERT_EQ(read.value().warnings.size(), 1u) << c.json;
        // rfind from position 0 can match only at the start, so this is a prefix test. It lets a
        // case give just the first part of a message, as "expected an integer from" does.
        EXPECT_EQ(read.value().warnings[0].rfind(c.warning, 0), 0u) << read.value().warnings[0];
    }
}

TEST(JsonReader, AcceptsNumbersThatFitTheField) {
    Result<JsonMapped<Sample>> read = JsonReader::ReadObject<Sample>(
        R"({"coin": 3.0, "volume": 1, "precise": 0.1, "weights": [3.4028235e38, -0.0, 1e-45]})");
    ASSERT_TRUE(read.ok());
    // The streamed warnings[0] is evaluated only if the check fails, and then the list has an
    // entry.
    EXPECT_TRUE(read.value().warnings.empty()) << read.value().warnings[0];
    const Sample& s = read.value().value;
    EXPECT_EQ(s.coin, 3);                                               // integral value written as a float
    EXPECT_EQ(s.volume, 1.f);                                           // integer literal for a float field
    EXPECT_EQ(s.precise, 0.1);                                          // doubles keep double precision
    // Since -0.f == 0.f, this comparison does not notice a lost sign.
    EXPECT_EQ(s.weights, (std::vector<float>{FLT_MAX, -0.f, 1e-45f}));  // edges of float range
}

TEST(JsonReader, TableLoaderReadsRecordsInOrderAndCollectsFieldWarnings) {
    Result<JsonMapped<std::vector<Sample>>> table =
        JsonReader::ReadTable<Sample>(R"([{"coin": 1}, {"coin": "two", "boss": true}, {}, {"coin": 4, "tags": [1]}])");
    ASSERT_TRUE(table.ok()) << table.error();
    const std::vector<Sample>& records = table.value().value;
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].coin, 1);
    EXPECT_EQ(records[1].coin, 100);
    EXPECT_TRUE(records[1].boss);  // one bad field does not spoil the rest of the record
    // An empty object still yields a record of defaults, so record indices keep matching array
    // positions.
    EXPECT_EQ(records[2], Sample{});
    EXPECT_EQ(records[3].coin, 4);
    // Warnings of all records share one list in record order, each led by its index from 0.
    // Records 0 and 2 had no trouble and add nothing.
    EXPECT_EQ(table.value().warnings,
              (std::vector<std::string>{"record 1: field 'coin': expected an integer, found a string",
                                        "record 3: field 'tags': element 0: expected a string, found 1"}));
}

TEST(JsonReader, RejectsTextThatIsNotTheExpectedShape) {
    struct Case {
        const char* text;
        const char* error;
    };
    // An element that is not an object fails the whole table, whereas a bad field inside one only
    // warns. 1e400 is too large even for a double, so parsing stops there; 1e39 parses and is
    // refused only by a float field.
    const Case tables[] = {
        {"", "the text is empty"},
        {" \n\t", "the text is empty"},          // whitespace only, as an emptied file
        {"[{\"coin\": 1}", "not valid JSON: "},  // cut short
        {"[] []", "not valid JSON: "},           // trailing content
        {"{\"coin\": 1}", "expected a JSON array of objects, found an object"},
        {"\"text\"", "expected a JSON array of objects, found a string"},
        {"[{}, 3]", "element 1 of the array is 3, expected an object"},
        {"[{}, [{}]]", "element 1 of the array is an array, expected an object"},
        {"[1e400]", "not valid JSON: number overflow"},
    };
    for (const Case& c : tables) {
        Result<JsonMapped<std::vector<Sample>>> table = JsonReader::ReadTable<Sample>(c.text);
        ASSERT_FALSE(table.ok()) << c.text;
        EXPECT_EQ(table.error().rfind(c.error, 0), 0u) << c.text << " gave: " << table.error();
    }
    // A bare null is an error here, unlike {}, which reads as a record of defaults.
    const Case objects[] = {
        {"", "the text is empty"},
        {"[{}]", "expected a JSON object, found an array"},
        {"null", "expected a JSON object, found null"},
        {"{\"coin\": }", "not valid JSON: "},
        {"{\"name\": \"\xFF\"}", "not valid JSON: "},  // invalid UTF-8 inside a string
    };
    for (const Case& c : objects) {
        Result<JsonMapped<Sample>> object = JsonReader::ReadObject<Sample>(c.text);
        ASSERT_FALSE(object.ok()) << c.text;
        EXPECT_EQ(object.error().rfind(c.error, 0), 0u) << c.text << " gave: " << object.error();
    }
}

}  // namespace
}  // namespace horde
