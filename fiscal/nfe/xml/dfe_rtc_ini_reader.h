// TDFeRTCIniReader: the reader of the consumption-tax reform groups (IBS with its state and
// municipal shares, CBS and the selective tax IS) from INI sections, the base of the
// document INI readers. Each Ler_ operation fills one model group from the in-memory INI:
// one with a section of its own does nothing when that section is absent, and reads its
// sub-groups only inside it. Section names are the group's word and the numbers passed as
// they come (Idx -1: none): "IBSCBS" with 1 is "IBSCBS001", "gIBSCBS" with 1 and 2 is
// "gIBSCBS01002". Lists are appended to, never cleared. A code outside its table raises
// rtl::Exception "Valor string inválido para <type>: <text>"; a date that does not read
// raises rtl::EConvertError; numbers that do not read give 0. A group met in a section the
// writers write only when it holds something is marked Informado, so the XML keeps it.
// Stateless; not for more than one thread at a time.
#pragma once

#include <string>

#include "fiscal/nfe/model/reforma_tributaria.h"

namespace rtl {
class TMemIniFile;
}

namespace nfe {

class TDFeRTCIniReader {
public:
  virtual ~TDFeRTCIniReader() = default;

  // Item groups.
  void Ler_IBSCBS(const rtl::TMemIniFile& AINIRec, TIBSCBS& IBSCBS, int Idx1, int Idx2) const;
  void Ler_gIBSCBS(const rtl::TMemIniFile& AINIRec, TgIBSCBS& gIBSCBS, int Idx1,
                   int Idx2) const;
  void Ler_gIBSUF(const rtl::TMemIniFile& AINIRec, TgIBSUFValores& gIBSUF, int Idx1,
                  int Idx2) const;
  void Ler_gIBSMun(const rtl::TMemIniFile& AINIRec, TgIBSMunValores& gIBSMun, int Idx1,
                   int Idx2) const;
  void Ler_gCBS(const rtl::TMemIniFile& AINIRec, TgCBSValores& gCBS, int Idx1, int Idx2) const;
  void Ler_gALCZFMCBS(const rtl::TMemIniFile& AINIRec, TgALCZFMCBS& gALCZFMCBS, int Idx1,
                      int Idx2) const;
  void Ler_gTribReg(const rtl::TMemIniFile& AINIRec, TgTribRegular& gTribRegular, int Idx1,
                    int Idx2) const;
  void Ler_gTribCompraGov(const rtl::TMemIniFile& AINIRec, TgTribCompraGov& gTribCompraGov,
                          int Idx1, int Idx2) const;
  void Ler_gEstornoCred(const rtl::TMemIniFile& AINIRec, TgEstornoCred& gEstornoCred, int Idx1,
                        int Idx2) const;
  void Ler_gPagAntecipadoProd(const rtl::TMemIniFile& AINIRec,
                              TgPagAntecipadoProd& gPagAntecipado, int Idx1, int Idx2) const;
  void Ler_ISel(const rtl::TMemIniFile& AINIRec, TgIS& ISel, int Idx) const;
  void Ler_gIBSCBSMono(const rtl::TMemIniFile& AINIRec, TgIBSCBSMono& gIBSCBSMono,
                       int Idx) const;
  void Ler_gIBSMonoAdRem(const rtl::TMemIniFile& AINIRec, TgIBSMonoAdRem& g, int Idx) const;
  void Ler_gMonoPadraoIBSQtde(const rtl::TMemIniFile& AINIRec, TgMonoPadraoIBSQtde& g,
                              int Idx) const;
  void Ler_gMonoRetenIBSQtde(const rtl::TMemIniFile& AINIRec, TgMonoRetenIBSQtde& g,
                             int Idx) const;
  void Ler_gMonoRetIBSQtde(const rtl::TMemIniFile& AINIRec, TgMonoRetIBS& g, int Idx) const;
  void Ler_gpBioDiferencaIBS(const rtl::TMemIniFile& AINIRec, TgpBioDiferencaIBS& g,
                             int Idx) const;
  void Ler_gIBSMonoAdValorem(const rtl::TMemIniFile& AINIRec, TgIBSMonoAdValorem& g,
                             int Idx) const;
  void Ler_gMonoPadraoIBSAliq(const rtl::TMemIniFile& AINIRec, TgMonoPadraoIBSAliq& g,
                              int Idx) const;
  void Ler_gMonoRetenIBSAliq(const rtl::TMemIniFile& AINIRec, TgMonoRetenIBSAliq& g,
                             int Idx) const;
  void Ler_gMonoRetIBSAliq(const rtl::TMemIniFile& AINIRec, TgMonoRetIBS& g, int Idx) const;
  void Ler_gCBSMonoAdRem(const rtl::TMemIniFile& AINIRec, TgCBSMonoAdRem& g, int Idx) const;
  void Ler_gMonoPadraoCBSQtde(const rtl::TMemIniFile& AINIRec, TgMonoPadraoCBSQtde& g,
                              int Idx) const;
  void Ler_gMonoRetenCBSQtde(const rtl::TMemIniFile& AINIRec, TgMonoRetenCBSQtde& g,
                             int Idx) const;
  void Ler_gMonoRetCBSQtde(const rtl::TMemIniFile& AINIRec, TgMonoRetCBS& g, int Idx) const;
  void Ler_gpBioDiferencaCBS(const rtl::TMemIniFile& AINIRec, TgpBioDiferencaCBS& g,
                             int Idx) const;
  void Ler_gCBSMonoAdValorem(const rtl::TMemIniFile& AINIRec, TgCBSMonoAdValorem& g,
                             int Idx) const;
  void Ler_gMonoPadraoCBSAliq(const rtl::TMemIniFile& AINIRec, TgMonoPadraoCBSAliq& g,
                              int Idx) const;
  void Ler_gMonoRetenCBSAliq(const rtl::TMemIniFile& AINIRec, TgMonoRetenCBSAliq& g,
                             int Idx) const;
  void Ler_gMonoRetCBSAliq(const rtl::TMemIniFile& AINIRec, TgMonoRetCBS& g, int Idx) const;
  void Ler_gTransfCred(const rtl::TMemIniFile& AINIRec, TgTransfCred& gTransfCred,
                       int Idx) const;
  void Ler_gCredPresIBSZFM(const rtl::TMemIniFile& AINIRec, TCredPresIBSZFM& gCredPresIBSZFM,
                           int Idx) const;
  void Ler_gAjusteCompet(const rtl::TMemIniFile& AINIRec, TgAjusteCompet& gAjusteCompet,
                         int Idx) const;
  void Ler_gCredPresOper(const rtl::TMemIniFile& AINIRec, TgCredPresOper& gCredPresOper,
                         int Idx) const;
  // Grupo is the section word ("gIBSCredPres", "gCBSCredPres").
  void Ler_gIBSCBSCredPres(const rtl::TMemIniFile& AINIRec, TgIBSCBSCredPres& g,
                           const std::string& Grupo, int Idx) const;
  void Ler_DFeReferenciado(const rtl::TMemIniFile& AINIRec, TDFeReferenciado& DFeReferenciado,
                           int Idx) const;

  // Identification: gCompraGov is read whether its section stands or not (absent keys give
  // the empty codes and 0), followed by its refDFeAnt list.
  void Ler_gCompraGov(const rtl::TMemIniFile& AINIRec, TgCompraGov& gCompraGov) const;
  void Ler_gCompraGovReduzido(const rtl::TMemIniFile& AINIRec,
                              TgCompraGovReduzido& gCompraGov) const;
  // "refDFeAnt" kkk: the list ends only where the key is absent ("FIM").
  void Ler_refDFeAnt(const rtl::TMemIniFile& AINIRec, TrefDFeAntCollection& refDFe) const;
  void Ler_DFeRef(const rtl::TMemIniFile& AINIRec, TDFErefCollection& refDFeAnt) const;
  // "gPagAntecipado" kk with "refNFe" (chDFePagAnt for the Ide form): ends at an empty value.
  void Ler_gPagAntecipado(const rtl::TMemIniFile& AINIRec, TgPagAntecipado& g) const;
  void Ler_gPagAntecipadoIde(const rtl::TMemIniFile& AINIRec, TgPagAntecipado& g) const;
  void Ler_pgtoVinc(const rtl::TMemIniFile& AINIRec, TpgtoCollection& pgto) const;

  // Totals.
  void Ler_ISTot(const rtl::TMemIniFile& AINIRec, TISTot& ISTot) const;
  void Ler_IBSCBSTot(const rtl::TMemIniFile& AINIRec, TIBSCBSTot& IBSCBSTot) const;
  void Ler_gIBSTot(const rtl::TMemIniFile& AINIRec, TgIBS& gIBS) const;
  void Ler_gIBSUFTot(const rtl::TMemIniFile& AINIRec, TgIBSUFTot& gIBSUFTot) const;
  void Ler_gIBSMunTot(const rtl::TMemIniFile& AINIRec, TgIBSMunTot& gIBSMunTot) const;
  void Ler_gCBSTot(const rtl::TMemIniFile& AINIRec, TgCBS& gCBS) const;
  void Ler_gEstornoCredTot(const rtl::TMemIniFile& AINIRec, TgEstornoCred& gEstornoCred) const;
  void Ler_gMonoTot(const rtl::TMemIniFile& AINIRec, TgMono& gMono) const;
};

}  // namespace nfe
