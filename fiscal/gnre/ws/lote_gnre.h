// The messages of the two-step batch exchange: TTretLote_GNRE reads the reception's answer
// (the receipt), TConsResLoteGNRE writes the batch-result request, TTResultLote_GNRE reads
// the batch result of layout 1.00 (fixed-width lines) or 2.00 (XML) into its guide and
// rejection lists. Each object serves one message, on one thread.
#pragma once

#include <memory>
#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/leitor_arvore.h"
#include "fiscal/gnre/model/gnre.h"
#include "platform/rtl/datetime.h"

namespace dfe {
class TGerador;
class TLeitor;
}  // namespace dfe

namespace gnre {

class TTretLote_GNRE {
public:
  TTretLote_GNRE();
  ~TTretLote_GNRE();
  dfe::TLeitor& Leitor() { return *leitor_; }

  dfe::TRUViTipoAmbiente Ambiente = dfe::taProducao;
  std::string numero;
  rtl::TDateTime dataHoraRecibo = 0;
  int tempoEstimadoProc = 0;
  int codigo = 0;
  std::string descricao;

  // True when "ns1:TRetLote_GNRE" was found; never raises (an error gives false, with the
  // fields read so far kept).
  bool LerXml();

private:
  std::unique_ptr<dfe::TLeitor> leitor_;
};

class TConsResLoteGNRE {
public:
  TConsResLoteGNRE();
  ~TConsResLoteGNRE();
  dfe::TGerador& Gerador() { return *gerador_; }

  dfe::TRUViTipoAmbiente ambiente = dfe::taProducao;
  std::string numeroRecibo;
  bool IncluirPDFGuias = false;

  // TConsLote_GNRE with ambiente, numeroRecibo (left-filled with zeros to 10, at most 14)
  // and, when asked, incluirPDFGuias "S"; true without alerts.
  bool GerarXML();

private:
  std::unique_ptr<dfe::TGerador> gerador_;
};

class TTResultLote_GNRE {
public:
  TTResultLote_GNRE();
  ~TTResultLote_GNRE();
  dfe::TLeitorArvore& Leitor() { return *leitor_; }

  dfe::TRUViTipoAmbiente ambiente = dfe::taProducao;
  std::string numeroRecibo;
  int codigo = 0;
  std::string descricao;
  std::string resultado;  // layout 1.00: the result lines
  TInfoCabec resInfoCabec;
  TGuiaCollection resGuia;
  TRejeicaoGuiaCollection resRejeicaoGuia;
  std::string pdfGuias;  // layout 2.00: the guides' PDF in Base64

  // False when "TResultLote_GNRE" is missing, and in layout 1.00 when the result holds
  // lines but none of them is a guide or a rejection (lines are read whatever their
  // indentation). The text goes through the core's safe parse first: one too large, with a
  // DOCTYPE, truncated or too deep raises dfe::ERUViXmlException. Layout 1.00: a blank or
  // non-numeric count or code in a line raises rtl::EConvertError; layout 2.00: a date-time
  // that does not convert raises. The items appended before stay.
  bool LerXml();

private:
  bool Ler_Versao_1();
  bool Ler_Versao_2();

  std::unique_ptr<dfe::TLeitorArvore> leitor_;
};

// Version-1 result lines, shared with the returned-guide list. Positions are 1-based and
// count characters of the UTF-8 line;
// parts beyond a short line are empty. Integer parts raise rtl::EConvertError when blank or
// not a number; amounts are 64-bit whole cents.
namespace linha_v1 {
std::string Parte(const std::string& linha, int inicio, int tamanho);
int Inteiro(const std::string& linha, int inicio, int tamanho);
rtl::Currency Centavos(const std::string& linha, int inicio, int tamanho);
// The line from its record type on: a pretty-printed result indents its lines.
std::string SemRecuo(const std::string& linha);
void LerCabecalho(const std::string& linha, TInfoCabec& cabec);
}  // namespace linha_v1

}  // namespace gnre
