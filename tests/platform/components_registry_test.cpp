#include "platform/app/ProgramLog.h"
#include "platform/app/Terminate.h"
#include "platform/components/KeyPressFilter.h"
#include "platform/components/Registry.h"
#include "platform/ui/MessageBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

using components::Component;
using components::Registry;

namespace {

struct Terminated {
    int exitCode;
};

struct Probe : Component {
    int answer() const { return 42; }
};
struct Other : Component {};

} // namespace

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        app::setProgramLogPath(dir.filePath("program.log"));
        previousHook = app::setTerminateHook([](int code) { throw Terminated{code}; });
    }
    void TearDown() override
    {
        app::setTerminateHook(previousHook);
        app::setProgramLogPath(QString());
        for (const char *id : {"Test.Probe", "Test.Throws", "Test.Null"})
            Registry::instance().unregisterClass(id);
    }

    // Creates progId, expecting the fatal message and the end of the program.
    void expectFatal(const std::function<void()> &create, const QString &progId)
    {
        try {
            create();
            ADD_FAILURE() << "the program was not ended";
        } catch (const Terminated &t) {
            EXPECT_NE(t.exitCode, 0);
        }
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, "Cannot create object " + progId + ". Register this DLL.");
        EXPECT_EQ(boxes.last().title, "Notification");
        EXPECT_EQ(boxes.last().icon, ui::Icon::Information);
        EXPECT_EQ(boxes.last().buttons, ui::Buttons::Ok);
        QFile log(dir.filePath("program.log"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(progId));
    }

    QTemporaryDir dir;
    ui::ScriptedResponder boxes;
    app::TerminateHook previousHook;
};

TEST_F(RegistryTest, UnregisteredProgIdShowsTheMessageAndEndsTheProgram)
{
    expectFatal([] { components::createObject("Foo.Bar"); }, "Foo.Bar");
}

TEST_F(RegistryTest, FailingFactoriesAndWrongTypesAreFatalToo)
{
    Registry::instance().registerClass("Test.Throws", []() -> std::unique_ptr<Component> {
        throw std::runtime_error("no licence");
    });
    Registry::instance().registerClass("Test.Null", [] { return std::unique_ptr<Component>(); });
    Registry::instance().registerClass<Other>("Test.Probe");

    expectFatal([] { components::createObject("Test.Throws"); }, "Test.Throws");
    boxes.clear();
    expectFatal([] { components::createObject("Test.Null"); }, "Test.Null");
    boxes.clear();
    expectFatal([] { components::createObjectAs<Probe>("Test.Probe"); }, "Test.Probe");
}

TEST_F(RegistryTest, RegisteredClassIsCreatedWhateverTheLetterCase)
{
    Registry::instance().registerClass<Probe>("Test.Probe");
    EXPECT_TRUE(Registry::instance().isRegistered("TEST.PROBE"));
    EXPECT_TRUE(Registry::instance().progIds().contains("Test.Probe"));

    auto probe = components::createObjectAs<Probe>("test.probe");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->answer(), 42);
    auto second = components::createObjectAs<Probe>("TEST.Probe");
    EXPECT_NE(second.get(), probe.get());  // each call makes a new object
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(RegistryTest, KeyPressFilterIsRegisteredByThePlatform)
{
    auto filter = components::createObjectAs<components::KeyPressFilter>("plintrax.keypress");
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(boxes.count(), 0);
}

TEST(KeyPressFilter, AllUppersAndIsNumber)
{
    const components::KeyPressFilter f;
    const struct {
        int code;
        int upper;
        bool number;
    } cases[] = {
        {'a', 'A', false}, {'z', 'Z', false}, {'A', 'A', false}, {'0', '0', true},
        {'9', '9', true},  {'/', '/', false}, {':', ':', false}, {'.', '.', false},
        {8, 8, false},     {13, 13, false},   {'\'', '\'', false}, {0xF1, 0xD1, false},  // n tilde
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(f.AllUppers(c.code), c.upper);
        EXPECT_EQ(f.IsNumber(c.code), c.number);
    }
}
