/*
 * Drives the error-reporting macros from a raised failure to the text an observer receives. A
 * failing or throwing body is caught, reported as one line and replaced by a neutral result. The
 * fixture's observer registers itself when constructed, before SetUp starts reporting, and stays
 * registered until after TearDown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/CReportErrorObserver.h"
#include "foundation/cf_Failure.h"

namespace {

class CollectingObserver : public CReportErrorObserver
{
public:
    CollectingObserver() { CReportError::RegisterErrorObserver(this); }
    ~CollectingObserver() override { CReportError::RegisterErrorObserver(nullptr); }
    // Copies the text, so the lines stay valid after the caller's buffer is gone.
    void ReceiveErrorMessage(const char* line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

int gFailLine = 0;

bool checkedFunction(const int* input)
{
    try {
        // Must stay directly above CF_FAIL_IF: a line put between them would make the recorded
        // number too small.
        gFailLine = __LINE__ + 1;
        CF_FAIL_IF(!input);
        if (*input < 0)
            throw short(-108); // a memory-handle error reaches the catch-all
        return true;
    }
    CF_CATCH_REPORT
    return false;
}

struct Tracked
{
    explicit Tracked(bool* flag) : flag(flag) {}
    // Writes through the pointer, so the flag has to outlive this object.
    ~Tracked() { *flag = true; }
    bool* flag;
};

} // namespace

class FailureConvention : public ::testing::Test
{
protected:
    void SetUp() override { CReportError::InitErrorReporting(QString()); }
    void TearDown() override { CReportError::TerminateErrorReporting(); }
    CollectingObserver observer;
};

TEST_F(FailureConvention, RaisedLineIsReportedWithFileAndNeutralResult)
{
    EXPECT_FALSE(checkedFunction(nullptr));
    ASSERT_EQ(observer.lines.size(), 1u);
    const std::string expected = "tests/foundation/cf_FailureTest.cpp(" + std::to_string(gFailLine) + ")\r\n";
    EXPECT_TRUE(observer.lines[0].ends_with(expected)) << observer.lines[0];
}

TEST_F(FailureConvention, ForeignExceptionReportsErrorNumberZero)
{
    const int negative = -1;
    EXPECT_FALSE(checkedFunction(&negative));
    ASSERT_EQ(observer.lines.size(), 1u);
    // The thrown value was -108, but the report says 0 because it is not a failure raised by the
    // macros.
    EXPECT_TRUE(observer.lines[0].ends_with(":Error number = 0\r\n")) << observer.lines[0];
    const int positive = 1;
    EXPECT_TRUE(checkedFunction(&positive));
    EXPECT_EQ(observer.lines.size(), 1u);
}

TEST_F(FailureConvention, GuardedLambdaReleasesHoldersAndReturnsNeutral)
{
    bool released = false;
    // The failure unwinds the lambda, which destroys the holder, and -1 takes the place of the 5.
    const int result = CF_GUARDED(-1, [&] {
        auto holder = std::make_unique<Tracked>(&released);
        CF_FAIL();
        return 5;
    });
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(released);
    ASSERT_EQ(observer.lines.size(), 1u);

    EXPECT_EQ(CF_GUARDED(0, [] { return 9; }), 9);
    bool ran = false;
    CF_GUARDED_VOID([&] {
        ran = true;
        throw std::runtime_error("x");
    });
    EXPECT_TRUE(ran);
    ASSERT_EQ(observer.lines.size(), 2u);
    EXPECT_TRUE(observer.lines[1].ends_with(":Error number = 0\r\n"));
}
