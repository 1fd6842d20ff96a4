/*
 * Composes jobs for phosgene from one template, in which the name and the angle vary. The plain
 * job has one model; the mixture has three along the bend and a rigid one.
 */
#include "support/phosgene.h"

#include "support/program.h"

namespace gado {
namespace {

std::string ReadyModel(const std::string& name, const std::string& angle) {
  return PhosgeneModel(name, angle) + "GF=" + name + ",AUTO,0.05\n";
}

}  // namespace

std::string PhosgeneModel(const std::string& name, const std::string& angle) {
  // The angle text ends the z-matrix and brings its own group: "124.0 3" refines it as group 3.
  return WithField("ZMATRIX=" + name + ",FREEZM", "zm" + name, R"(C
O 1 rco
Cl 1 rccl 2 aoccl
Cl 1 rccl 2 aoccl 3 180.0
rco 1.18 1
rccl 1.74 2
aoccl )" + angle + "\n") +
         WithField("AMPLITUDES=" + name + ",FREEU", "u" + name, R"(C1 O2 - 0.037 0.0 2.0
C1 Cl3 - 0.050 0.0 2.0
C1 Cl4 - 0.050 0.0 2.0
O2 Cl3 - 0.056 0.0
O2 Cl4 - 0.056 0.0
Cl3 Cl4 - 0.065 0.0
)");
}

std::string PhosgeneJob(const std::string& moreBaseKeys) {
  return BaseField("molecules=COCl2\n" + moreBaseKeys) + "<COCl2>\nformula=COCl2\n</COCl2>\n" +
         ReadyModel("COCl2", "124.0 3");
}

std::string PhosgeneMixtureJob() {
  // The names in psconfs must match the models appended below; A, B and C differ just in the
  // angle, 118 to 130 degrees.
  return BaseField("molecules=Bend,COCl2\n") + R"(<Bend>
formula=COCl2
amount=0.7
gedmodel=dynamic
psconfs=A,B,C
pcnum=5
DynRelaxPln=2
</Bend>
<COCl2>
formula=COCl2
amount=0.3
</COCl2>
)" + ReadyModel("A", "118.0 -1") +
         ReadyModel("B", "124.0 -1") + ReadyModel("C", "130.0 -1") + ReadyModel("COCl2", "122.0 3") +
         WithField("POTENTIAL=Bend,FUNC", "pot", "Fourier1\nV1 30.0\n");
}

}  // namespace gado
