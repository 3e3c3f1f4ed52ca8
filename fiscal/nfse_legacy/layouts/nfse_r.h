// The reader of RPS and NFS-e documents of the older NFS-e component: it tells by markers in
// the text (Leitor.Arquivo) whether it holds an NFS-e or an RPS, finds the provider when
// none is given (the municipality groups of the text looked up in "Cidades.ini", then the
// configured one), takes the layout family and version from the provider and reads the
// text with that family's reader into NFSe, which the caller owns and which is not cleared
// first. An NFS-e gets the head and tail every family shares (number, dates, status,
// cancellation, substitution) around its family's body. Each note owns one reader, and the
// reader of returned lists makes one per NFS-e; every reading starts from the text alone,
// whatever the reader read before.
//
// Family readers: one nfse_r_<family>.cpp each (ABRASF 1.00 and 2.0x, Infisc, Agili,
// Governa, ISSDSF and Siat, SP); the common head and tail in nfse_r_comum.cpp. A family
// whose reader this build does not carry refuses with a clear message; one without a reader
// for that kind of document gives false. The readers of these families rebuild the lists
// and totals they read (items, expenses, instalments, deductions) rather than add to what
// the note held; an absent or empty element reads as 0 or "", a malformed one raises. Not thread-safe: one reader, one thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "fiscal/nfse_legacy/conversao.h"

namespace dfe {
class TLeitor;
}

namespace nfse_legacy {

struct TNFSe;

// Carried for the callers; the reader does not consult them.
struct TLeitorOpcoes {
  std::string PathArquivoMunicipios;
  std::string PathArquivoTabServicos;
};

class TNFSeR {
public:
  // Bound to `nfse`, which outlives the reader and is not freed with it.
  explicit TNFSeR(TNFSe& nfse);
  virtual ~TNFSeR();
  TNFSeR(const TNFSeR&) = delete;
  TNFSeR& operator=(const TNFSeR&) = delete;

  // The tag reader; its Arquivo is the document to read.
  dfe::TLeitor& Leitor() { return *leitor_; }
  TLeitorOpcoes& Opcoes() { return opcoes_; }

  TNFSe* NFSe;  // the document filled; not owned
  std::string VersaoXML;
  TnfseProvedor Provedor = proNenhum;  // given, or the one the reader worked with
  // Service descriptions from "TabServicos.txt" beside the program instead of the built-in
  // list.
  bool TabServicosExt = false;
  TnfseProvedor ProvedorConf = proNenhum;  // the configured provider, the last fallback
  std::string PathIniCidades;              // folder of "Cidades.ini"; "" the program's
  TVersaoNFSe VersaoNFSe = ve100;
  TLayOutXML LayoutXML = loNone;
  TnfseSimNao Producao = snSim;  // copied into an NFS-e read

  // False when the text holds none of the NFS-e markers ("<Nfse", "<CompNfse", "<Nota>",
  // "<infNFSe "... tested first) nor of the RPS markers ("<Rps", "<rps", "<RPS", "<nfd"), or
  // when the provider's family has no reader for that kind of document; otherwise the family
  // reader's result (true, but for the Governa RPS without its batch or RPS group and the SP
  // and Infisc NFS-e without their document group). When the provider must be found and a
  // municipality group names one, a missing "Cidades.ini" raises rtl::Exception "Arquivo de
  // Parâmetro não encontrado: <path>". A family whose reader this build does not carry
  // raises dfe::ERUViDFeException "Leitura de <NFS-e|RPS> do layout <family> não
  // disponível" before anything is read. A malformed date, number or code raises
  // rtl::EConvertError, leaving what was read so far.
  virtual bool LerXml();

  // Whether the text holds an NFS-e marker, or else an RPS marker.
  static bool ContemMarcaNFSe(const std::string& texto);
  static bool ContemMarcaRPS(const std::string& texto);

protected:
  virtual bool LerNFSe();
  virtual bool LerRPS();
  // The family and version of Provedor (ProvedorToLayOutXML, ProvedorToVersaoNFSe); a
  // reader of another family table may override it.
  virtual void DefinirLayout();

private:
  // The provider "Cidades.ini" names for a municipality code; proNenhum when it names none
  // (or one this component does not know).
  TnfseProvedor ObterProvedorMunicipio(const std::string& codigo);
  // The service item of the current group, in the provider's form, and its description.
  void LerItemListaServico();

  // nfse_r_comum.cpp
  void LerCabecalhoNFSe();
  void LerRodapeNFSe();

  // nfse_r_abrasf_v1.cpp
  bool LerRPS_ABRASF_V1();
  bool LerNFSe_ABRASF_V1();
  // nfse_r_abrasf_v2.cpp
  bool LerRPS_ABRASF_V2();
  bool LerNFSe_ABRASF_V2();
  // nfse_r_infisc.cpp
  bool LerNFSe_Infisc();
  bool LerNFSe_Infisc_V100();
  bool LerNFSe_Infisc_V110();
  // nfse_r_agili.cpp
  bool LerRPS_Agili();
  bool LerNFSe_Agili();
  void LerItensAgili(bool rps);
  // nfse_r_governa.cpp
  bool LerRPS_Governa();
  bool LerNFSe_Governa();
  // nfse_r_issdsf.cpp: ISSDSF, and Siat, whose readers differ in the values they compute
  bool LerRPS_ISSDSF();
  bool LerNFSe_ISSDSF();
  bool LerRPS_Siat() { return LerRPS_ISSDSF(); }
  bool LerNFSe_Siat();
  bool LerNFSe_FormatoDSF(bool siat);
  void LerItensDSF(int nivel);
  void LerLetrasDSF(bool nfse);
  // nfse_r_sp.cpp
  bool LerRPS_SP();
  bool LerNFSe_SP();
  // nfse_r_sigiss.cpp
  bool LerNFSe_SigIss();
  // nfse_r_giap.cpp
  bool LerNFSe_Giap();
  // nfse_r_el.cpp
  bool LerRPS_EL();
  bool LerNFSe_EL();
  void LerBlocosEL();
  // nfse_r_smarapd.cpp
  bool LerRPS_SMARAPD();
  bool LerNFSe_SMARAPD();
  // nfse_r_equiplano.cpp
  bool LerRPS_Equiplano();
  bool LerNFSe_Equiplano();
  // nfse_r_ipm.cpp: IPM and Elotech
  bool LerNFSe_IPM();
  bool LerNFSe_Elotech();
  // nfse_r_conam.cpp
  bool LerNFSe_CONAM();
  // nfse_r_assessorpublico.cpp
  bool LerRPS_AssessorPublico();

  // The level at which the head found the NFS-e's information group (0: none).
  int FNivel = 0;
  std::unique_ptr<dfe::TLeitor> leitor_;
  TLeitorOpcoes opcoes_;
};

// Makes the reader bound to a note's model.
using TCriarLeitorNFSe = std::function<std::unique_ptr<TNFSeR>(TNFSe&)>;

}  // namespace nfse_legacy
