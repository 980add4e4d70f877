#pragma once
// The interface of the helper object "VX_DLL.Bits", as the program sees it.
// The program creates the one object by its class name through the library's
// factory and calls its methods; `invoke` calls a method by its name.
//
// Failure convention: a method that meets an error it does not handle throws
// vx::VxError (number and text); by-reference arguments keep what the method
// had stored in them before the error.
#include "platform/textbox.h"
#include "platform/vxerror.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <vector>

namespace vx {

class IBits {
public:
    virtual ~IBits() = default;

    // Methods in the order of the interface.
    /* 1*/ virtual void Bulge2IJ(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, float Bulge,
                                 std::int32_t& I, std::int32_t& J, std::int32_t& R, float& AlphaFrom, float& AlphaTo) = 0;
    /* 2*/ virtual std::int32_t BitMask(std::int32_t N) = 0;
    /* 3*/ virtual double Sinh(double z) = 0;
    /* 4*/ virtual double Cosh(double z) = 0;
    /* 5*/ virtual void ThreadChauffe_orig(QVariant& Indice, std::int32_t& Pin_Timer, std::int32_t& Pin_Chauffe) = 0;
    /* 6*/ virtual void ThreadChauffe(QVariant& Indice, std::int32_t& Pin_Timer, std::int32_t& Pin_Chauffe) = 0;
    /* 7*/ virtual std::int32_t Bit_Equiv(std::int32_t& Pin) = 0;
    /* 8*/ virtual void BitSet(std::int32_t& X, std::int32_t N, bool Value) = 0;
    /* 9*/ virtual bool BitTest(std::int32_t& X, std::int32_t N) = 0;
    /*10*/ virtual void Compact_rs(QVariant& totnbpas, QVariant& szPath) = 0;
    /*11*/ virtual QVariant askfor(std::int16_t& lMode, QVariant& Language) = 0;
    /*12*/ virtual QString INIProfileRead(QString& strNomCle, QString& strDonneeDefault, QString& strKey, QString& strFile) = 0;
    /*13*/ virtual QVariant DoubleSwap(double& A, double& B) = 0;
    /*14*/ virtual QVariant NombrePi() = 0;
    /*15*/ virtual std::int16_t IntegerRandom(std::int16_t& Lower, std::int16_t& Upper) = 0;
    /*16*/ virtual QVariant IntegerSwap(QVariant& A, QVariant& B) = 0;
    /*17*/ virtual QVariant SingleSort(std::vector<float>& ArrayKey, std::vector<std::int16_t>& ArrayPointer,
                                       std::int16_t& First, std::int16_t& Last) = 0;
    /*18*/ virtual QVariant SingleSwap(float& A, float& B) = 0;
    /*19*/ virtual QString StringUnEscape(QString& strMsg) = 0;
    /*20*/ virtual QString StringEscape(QString& strMsg) = 0;
    /*21*/ virtual QVariant Out_Chaine(QVariant& lChaine, QVariant& lMot) = 0;
    /*22*/ virtual QString Set_Point_Decimal(QVariant& xlVar) = 0;
    /*23*/ virtual std::int16_t Verif_Decimal(std::int16_t KA, TextBoxRef& textB, bool NEG = false) = 0;
    /*24*/ virtual std::int16_t Verif_Integer(std::int16_t KA, bool NEG = false) = 0;
    /*25*/ virtual QString decimal_binaire(std::int32_t& dec) = 0;
    /*26*/ virtual float DegreeToRadian(float& AngleDegree) = 0;
    /*27*/ virtual QString CStr_(QVariant S) = 0;

    // Calls the method `name` (any case) with `args`; by-reference arguments
    // are written back into `args`. Unknown names throw error 438.
    virtual QVariant invoke(const QString& name, QVariantList& args) = 0;
    // The methods' names in interface order, and their parameter names.
    virtual QStringList methodNames() const = 0;
    virtual QStringList parameterNames(const QString& method) const = 0;
};

} // namespace vx

// The library's factory: creates an object of the class named `className`
// ("VX_DLL.Bits"), or returns nullptr for any other name.
extern "C" vx::IBits* vx_create_object(const char* className);
using vx_create_object_fn = vx::IBits* (*)(const char*);
