// TRUViSATExtratoClass: the base of the CF-e receipts (extrato): the settings common to the
// printed fiscal documents (dfe::TRUViDFeReport), the CF-e switches, the documents to render
// and the QR-code content. It renders nothing: TRUViSATExtratoESCPOS (receipt printer tag
// text) and TRUViSATExtratoFortes (banded report) do. Linked both ways with the SAT
// component (sat.h): setting either side sets the other. Also the text and number formats
// both receipts share. One receipt, one thread.
#pragma once

#include <string>

#include "fiscal/core/dfe_report.h"
#include "platform/rtl/datetime.h"

namespace rtl {
class TStream;
}

namespace sat {

class TCFe;
class TCFeCanc;
class TRUViSAT;

enum TRUViSATExtratoLayOut { lCompleto, lResumido, lCancelamento };
enum TRUViSATExtratoFiltro { fiNenhum, fiPDF, fiHTML, fiSVG, fiPNG };

// The refusals of a receipt for a sale, or a cancellation, without its 44-digit key.
inline constexpr const char* kVendaSemChave =
    "CF-e sem chave de acesso: a venda não foi autorizada pelo SAT e não tem extrato";
inline constexpr const char* kCancelamentoSemChave =
    "Cancelamento do CF-e sem chave de acesso: não foi autorizado pelo SAT e não tem extrato";

// The message under the QR code for a state (35: "De olho na nota", others: "Sua Nota Tem
// Valor").
std::string MensagemAppQRCode(int cUF);

class TRUViSATExtratoClass : public dfe::TRUViDFeReport {
public:
  TRUViSATExtratoClass();
  ~TRUViSATExtratoClass() override;

  TRUViSAT* RUViSAT() const { return sat_; }
  // Keeps the link mutual (the former partners forget it).
  void SetRUViSAT(TRUViSAT* sat);

  bool ImprimeQRCode = true;
  bool ImprimeMsgOlhoNoImposto = true;
  bool ImprimeCPFNaoInformado = true;
  std::string PictureLogo;  // the logo picture's bytes (banded receipt)
  TRUViSATExtratoFiltro Filtro = fiNenhum;
  std::string MsgAppQRCode;
  bool ImprimeEmUmaLinha = true;
  bool ImprimeDescAcrescItem = true;
  bool ImprimeCodigoEan = false;
  bool ImprimeQRCodeLateral = true;
  bool ImprimeLogoLateral = true;

  // Null documents take the linked SAT component's ("Componente RUViSAT não atribuído"
  // without one). A sale (or, for the cancellation receipt, a cancellation) without its key
  // raises ERUViSATErro kVendaSemChave (kCancelamentoSemChave) before anything is printed.
  virtual void ImprimirExtrato(TCFe* ACFe);
  virtual void ImprimirExtratoResumido(TCFe* ACFe);
  virtual void ImprimirExtratoCancelamento(TCFe* ACFe, TCFeCanc* ACFeCanc);
  virtual void ImprimirExtrato(rtl::TStream& AStream, TCFe* ACFe);
  virtual void ImprimirExtratoResumido(rtl::TStream& AStream, TCFe* ACFe);
  virtual void ImprimirExtratoCancelamento(rtl::TStream& AStream, TCFe* ACFe, TCFeCanc* ACFeCanc);

  // key|yyyymmddhhnnss|value "0.00"|trimmed document|signature.
  std::string CalcularConteudoQRCode(const std::string& ID, rtl::TDateTime dEmi_hEmi, double Valor,
                                     const std::string& CNPJCPF,
                                     const std::string& assinaturaQRCODE) const;
  std::string MontarCaminhoPDF(const std::string& pasta) override;

  TCFe* CFeAtual() const { return cfe_; }
  TCFeCanc* CFeCancAtual() const { return cfeCanc_; }
  TRUViSATExtratoLayOut Layout() const { return layout_; }

protected:
  void EscolherCFe(TCFe* ACFe);
  void EscolherCFeCanc(TCFeCanc* ACFeCanc);

  TCFe* cfe_ = nullptr;
  TCFeCanc* cfeCanc_ = nullptr;
  TRUViSATExtratoLayOut layout_ = lCompleto;
  rtl::TStream* stream_ = nullptr;

private:
  TRUViSAT* sat_ = nullptr;
};

// The page-based receipts' roll and logo settings.
class TRUViSATExtratoReportClass : public TRUViSATExtratoClass {
public:
  TRUViSATExtratoReportClass();
  int LarguraBobina = 302;  // pixels at 96 dpi
  int EspacoFinal = 0;
  int LogoWidth = 77;
  int LogoHeigth = 50;
  bool LogoStretch = false;
  bool LogoAutoSize = true;
  bool LogoCenter = true;
  bool LogoVisible = true;
};

// --- Shared formats ---
// Numbers with a picture mask (",0.00" when empty), "," decimal, "." thousands.
std::string FormatarMascara(double v, const std::string& mascara = ",0.00");
std::string FormatarDataHoraCFe(rtl::TDateTime dt);  // "DD/MM/YYYY - hh:nn:ss"
std::string FormatarCPFCNPJCFe(const std::string& doc);
std::string FormatarCNPJCFe(const std::string& cnpj);
std::string FormatarCEPCFe(int cep);
std::string FormatarSerieSAT(int nserie);  // "000.000.000"
// Word wrap to `colunas` characters (code points); existing line breaks kept.
std::string QuebrarLinhas(const std::string& texto, int colunas);
// The "|"-separated fields spread over `largura` characters (code points), exactly that wide.
std::string EspacarColunas(const std::string& texto, int largura);
// Cut to n characters or filled with blanks.
std::string PreencherDireita(const std::string& texto, int n);
int Caracteres(const std::string& texto);
// A data text that can never become a printer tag: each "<" that could open one gets a
// blank after it.
std::string NeutralizarTags(const std::string& texto);

}  // namespace sat
