/*
 * Checks that platform exceptions keep their class name, message and dynamic type through
 * base-class handling, storage and wrapping, and that a log capture records entries in order. The
 * tests hold exceptions as shared pointers to the base class, so the names they read must come
 * from the object's real type.
 */
#include "platform/clr/Exceptions.h"

#include <gtest/gtest.h>

#include "platform/clr/Log.h"

namespace gs {
namespace {

TEST(Exceptions, NamesAndDefaultMessages) {
    struct Case { std::shared_ptr<Exception> e; const char* name; const char* message; };
    // ArgumentNullException takes a parameter name as its single argument and adds it to the
    // default message on a second line, whereas FormatException takes the message itself.
    Case cases[] = {
        {std::make_shared<Exception>(), "System.Exception", "Exception of type 'System.Exception' was thrown."},
        {std::make_shared<ArgumentNullException>(), "System.ArgumentNullException", "Value cannot be null."},
        {std::make_shared<ArgumentNullException>(String("key")), "System.ArgumentNullException",
         "Value cannot be null.\nParameter name: key"},
        {std::make_shared<KeyNotFoundException>(), "System.Collections.Generic.KeyNotFoundException",
         "The given key was not present in the dictionary."},
        {std::make_shared<IOException>(), "System.IO.IOException", "I/O error occurred."},
        {std::make_shared<OverflowException>(), "System.OverflowException", "Arithmetic operation resulted in an overflow."},
        {std::make_shared<FormatException>(String("bad")), "System.FormatException", "bad"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.e->ClassName(), c.name);
        EXPECT_EQ(c.e->Message().ToUtf8(), c.message) << c.name;
        EXPECT_STREQ(c.e->what(), c.message);
    }
}

TEST(Exceptions, HierarchyCatchesByBase) {
    try {
        throw ArgumentOutOfRangeException(String("index"));
    } catch (const ArgumentException& e) {
        EXPECT_EQ(e.ParamName().ToUtf8(), "index");
        EXPECT_EQ(e.ShortName(), "ArgumentOutOfRangeException");
    }
    EXPECT_THROW(throw DivideByZeroException(), ArithmeticException);
    EXPECT_THROW(throw KeyNotFoundException(), SystemException);
}

TEST(Exceptions, StoredBaseRethrowsDynamicType) {
    // Declared outside the try blocks so that the captured exception outlives its handler.
    std::shared_ptr<Exception> stored;
    try {
        throw InvalidCastException();
    } catch (...) {
        // The capture has to run inside the handler, while there is a current exception to take.
        stored = CaptureCurrentException();
    }
    ASSERT_TRUE(stored);
    // Throwing through a base reference with a plain throw would slice the object to Exception;
    // Rethrow keeps InvalidCastException.
    EXPECT_THROW(stored->Rethrow(), InvalidCastException);
    try {
        throw std::runtime_error("plain");
    } catch (...) {
        stored = CaptureCurrentException();
    }
    // An exception from the standard library is turned into a SystemException that carries its
    // what() text.
    EXPECT_STREQ(stored->ClassName(), "System.SystemException");
    EXPECT_EQ(stored->Message().ToUtf8(), "plain");
}

TEST(Exceptions, InvocationWrapsInner) {
    auto inner = std::make_shared<NullReferenceException>();
    TargetInvocationException e(inner);
    EXPECT_STREQ(e.ClassName(), "System.Reflection.TargetInvocationException");
    // Addresses are compared, so the result must be the very object passed in, not a copy.
    EXPECT_EQ(&e.GetBaseException(), inner.get());
    EXPECT_EQ(e.ToString().ToUtf8(),
              "System.Reflection.TargetInvocationException: Exception has been thrown by the target of an invocation."
              " ---> System.NullReferenceException: Object reference not set to an instance of an object."
              "\n  --- End of inner exception stack trace ---");
}

TEST(Log, CaptureReadsEntriesInOrder) {
    // The capture must exist before the first log call, or that entry would be missed.
    log::ScopedCapture capture;
    log::Info(String("a"));
    log::Error(String(""));
    auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, log::Level::Info);
    EXPECT_EQ(entries[0].text.ToUtf8(), "a");
    EXPECT_EQ(entries[1].level, log::Level::Error);
    // An empty text still makes an entry of its own.
    EXPECT_TRUE(entries[1].text.IsEmpty());
}

}  // namespace
}  // namespace gs
