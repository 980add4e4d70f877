/*
 * Declares the implementation of the IBits interface, which can be reached in two ways: through
 * the typed methods, or by name through invoke. The by-name path looks the method up in a table,
 * converts a QVariant list to the typed parameters and puts changed values back into that list.
 * Non-const references therefore matter to both kinds of caller, since they can carry results. A
 * changed signature has to be matched in the interface and in the table.
 */
#pragma once
// The helper class "VX_DLL.Bits": a box of unrelated helpers with no state.
#include "platform/ibits.h"

namespace vx {

class Bits final : public IBits {
public:
    void Bulge2IJ(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, float Bulge,
                  std::int32_t& I, std::int32_t& J, std::int32_t& R, float& AlphaFrom, float& AlphaTo) override;
    std::int32_t BitMask(std::int32_t N) override;
    double Sinh(double z) override;
    double Cosh(double z) override;
    // Indice may be rewritten: a share of 100 becomes 98 here and 99 in ThreadChauffe.
    void ThreadChauffe_orig(QVariant& Indice, std::int32_t& Pin_Timer, std::int32_t& Pin_Chauffe) override;
    void ThreadChauffe(QVariant& Indice, std::int32_t& Pin_Timer, std::int32_t& Pin_Chauffe) override;
    std::int32_t Bit_Equiv(std::int32_t& Pin) override;
    void BitSet(std::int32_t& X, std::int32_t N, bool Value) override;
    bool BitTest(std::int32_t& X, std::int32_t N) override;
    // totnbpas receives the progress total, also when the compaction fails after it has started.
    void Compact_rs(QVariant& totnbpas, QVariant& szPath) override;
    QVariant askfor(std::int16_t& lMode, QVariant& Language) override;
    QString INIProfileRead(QString& strNomCle, QString& strDonneeDefault, QString& strKey, QString& strFile) override;
    QVariant DoubleSwap(double& A, double& B) override;
    QVariant NombrePi() override;
    std::int16_t IntegerRandom(std::int16_t& Lower, std::int16_t& Upper) override;
    QVariant IntegerSwap(QVariant& A, QVariant& B) override;
    QVariant SingleSort(std::vector<float>& ArrayKey, std::vector<std::int16_t>& ArrayPointer,
                        std::int16_t& First, std::int16_t& Last) override;
    QVariant SingleSwap(float& A, float& B) override;
    QString StringUnEscape(QString& strMsg) override;
    QString StringEscape(QString& strMsg) override;
    QVariant Out_Chaine(QVariant& lChaine, QVariant& lMot) override;
    QString Set_Point_Decimal(QVariant& xlVar) override;
    std::int16_t Verif_Decimal(std::int16_t KA, TextBoxRef& textB, bool NEG = false) override;
    std::int16_t Verif_Integer(std::int16_t KA, bool NEG = false) override;
    QString decimal_binaire(std::int32_t& dec) override;
    float DegreeToRadian(float& AngleDegree) override;
    QString CStr_(QVariant S) override;

    QVariant invoke(const QString& name, QVariantList& args) override;
    QStringList methodNames() const override;
    QStringList parameterNames(const QString& method) const override;
};

} // namespace vx
