/*
 * Reads experimental points between a start and an end tag into a curve that already has three s
 * values, and checks what is stored, what is skipped with a message and what is fatal. Each Read
 * goes to the same curve and the same report, so the later expectations see the earlier text too.
 */
#include "diffraction/sms_field.h"

#include <gmock/gmock.h>

#include "support/capture.h"

namespace gado {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct SmsField : testing::Test {
  SmsField() { IntAllocCurve(curve, {1, 2, 3}); }

  void Read(const std::string& file) {
    ReadSMS(out.report, curve, {}, {out.dir.Field(file).path, "<a>", "</a>"});
  }

  Capture out;
  IntCurve curve;
};

TEST_F(SmsField, StoresGoodLinesAndReportsTheRest) {
  // The start tag may be indented and followed by a remark after a blank, but "<a>x" does not open
  // the field, or the first 9 9 would be stored. The line padded to 99 characters is refused for
  // its length alone.
  Read("<a>x\n9 9\n  <a> remark\n# 9 9\n0.5 -0.25\n71 1\n1 -301\n\n1 nan\n1 1" + std::string(96, ' ') +
       "\n1.5 0.75\n </a>\n9 9\n");
  // Two points were stored, so the third keeps its old s of 3. The number in the messages follows
  // the points stored so far, not the lines of the file, and therefore stays at 1.
  EXPECT_THAT(curve.s, ElementsAre(0.5, 1.5, 3));
  EXPECT_THAT(curve.sMexp, ElementsAre(-0.25, 0.75, 0));
  EXPECT_THAT(out.Text(), HasSubstr("  ReadSMS> line 1 ignored! (S=71.000000) \n"
                                    "  ReadSMS> line 1 ignored! (sMs=-301.000000) \n"
                                    "  ReadSMS> line 1 ignored! (Two numbers expected) \n"
                                    "  ReadSMS> line 1 ignored! (Two numbers expected) \n"
                                    " \n GintRSMS> Too long string in input file! \n"));

  Read("<a>\n3 1\n2 1\n1 1\n4 1\n</a>\n");
  EXPECT_THAT(out.Text(), HasSubstr("line 3 ignored! (Points number exceeded) \n"));
  EXPECT_THAT(out.Text(), HasSubstr("Warning! The s of curve 1-1 do not ascend."));
}

TEST_F(SmsField, WrongTagsAreFatal) {
  EXPECT_THAT(FatalMessage([&] { Read("</a>\n"); }), HasSubstr("field for not found"));
  EXPECT_THAT(FatalMessage([&] { Read("<a>\n</a>\n<a>\n"); }), HasSubstr("Multiple"));
  // An end tag before the start tag does not close the field.
  EXPECT_THAT(FatalMessage([&] { Read("</a>\n<a>\n1 1\n"); }), HasSubstr("End Tag (</a>) not found!"));
}

}  // namespace
}  // namespace gado
