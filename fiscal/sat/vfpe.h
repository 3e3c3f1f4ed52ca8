// The VFP-e (state payment validator) messages carried by the Integrador: four requests
// written as Integrador commands of component "VFP-e" (a Construtor block with the
// validator key, then the message's Parametros), and their answers read by tag search in
// the whole answer file. TRUViIntegrador (integrador.h) and the MF-e driver (sat_mfe.h) send
// them. Plain objects; amounts are doubles written with two places and ".".
#pragma once

#include <memory>
#include <string>

#include "fiscal/sat/integrador.h"

namespace dfe {
class TGerador;
class TLeitor;
}  // namespace dfe

namespace sat {

// The validator key that takes the total as a comma decimal without fixed places.
inline constexpr const char* kChaveValidadorValorTexto = "7A41D0E6-5C28-4F9B-B7E3-0D64A9F15C82";

class TEnviarPagamento {
public:
  TEnviarPagamento() { Clear(); }
  void Clear();  // keeps the five switches and texts below IcmsBase/ValorTotalVenda
  int Identificador = 0;
  std::string ChaveAcessoValidador, ChaveRequisicao, Estabelecimento, SerialPOS, CNPJ;
  double IcmsBase = 0, ValorTotalVenda = 0;
  bool HabilitarMultiplosPagamentos = false, HabilitarControleAntiFraude = false;
  std::string CodigoMoeda;
  bool EmitirCupomNFCE = false;
  std::string OrigemPagamento;
  std::string AsXMLString() const;
  // Reads a request laid out one element per field.
  void SetAsXMLString(const std::string& xml);
};

class TStatusPagamento {
public:
  void Clear() { *this = TStatusPagamento(); }
  int Identificador = 0;
  std::string ChaveAcessoValidador, CodigoAutorizacao, Bin, DonoCartao, DataExpiracao,
      InstituicaoFinanceira;
  int Parcelas = 0;
  std::string CodigoPagamento;
  double ValorPagamento = 0;
  int IDFila = 0;
  std::string Tipo;
  int UltimosQuatroDigitos = 0;
  std::string AsXMLString() const;
};

class TVerificarStatusValidador {
public:
  void Clear() { *this = TVerificarStatusValidador(); }
  int Identificador = 0;
  std::string ChaveAcessoValidador;
  int IDFila = 0;
  std::string CNPJ;
  std::string AsXMLString() const;
};

class TRespostaFiscal {
public:
  void Clear() { *this = TRespostaFiscal(); }
  int Identificador = 0;
  std::string ChaveAcessoValidador;
  int IDFila = 0;
  std::string ChaveAcesso, Nsu, NumerodeAprovacao, Bandeira, Adquirente, CNPJ, ImpressaoFiscal,
      NumeroDocumento;
  std::string AsXMLString() const;
};

// The answers: writing XML stores the text and reads it; Clear keeps XML.
class TRespostaPagamento {
public:
  void Clear();
  TIntegradorResposta IntegradorResposta;
  int IDPagamento = 0;
  std::string Mensagem, StatusPagamento, Retorno;
  const std::string& XML() const { return xml_; }
  void SetXML(const std::string& xml);
  void SetAsXMLString(const std::string& xml) { SetXML(xml); }

private:
  std::string xml_;
};

class TRespostaStatusPagamento {
public:
  void Clear();
  TIntegradorResposta IntegradorResposta;
  std::string Retorno;
  const std::string& XML() const { return xml_; }
  void SetXML(const std::string& xml);
  void SetAsXMLString(const std::string& xml) { SetXML(xml); }

private:
  std::string xml_;
};

class TRespostaVerificarStatusValidador {
public:
  void Clear();
  TIntegradorResposta IntegradorResposta;
  std::string CodigoAutorizacao, Bin, DonoCartao, DataExpiracao, InstituicaoFinanceira;
  int Parcelas = 0, UltimosQuatroDigitos = 0;
  std::string CodigoPagamento;
  double ValorPagamento = 0;
  int IDFila = 0;
  std::string Tipo, Retorno;
  const std::string& XML() const { return xml_; }
  void SetXML(const std::string& xml);
  void SetAsXMLString(const std::string& xml) { SetXML(xml); }

private:
  std::string xml_;
};

class TRetornoRespostaFiscal {
public:
  void Clear();
  TIntegradorResposta IntegradorResposta;
  std::string IdRespostaFiscal;
  const std::string& XML() const { return xml_; }
  void SetXML(const std::string& xml);
  void SetAsXMLString(const std::string& xml) { SetXML(xml); }

private:
  std::string xml_;
};

// The writers: GerarXml builds the message in Gerador() and is true without alerts.
class TEnviarPagamentoW {
public:
  explicit TEnviarPagamentoW(const TEnviarPagamento& p);
  ~TEnviarPagamentoW();
  dfe::TGerador& Gerador() { return *gerador_; }
  bool GerarXml();

private:
  const TEnviarPagamento& p_;
  std::unique_ptr<dfe::TGerador> gerador_;
};

class TStatusPagamentoW {
public:
  explicit TStatusPagamentoW(const TStatusPagamento& s);
  ~TStatusPagamentoW();
  dfe::TGerador& Gerador() { return *gerador_; }
  bool GerarXml();

private:
  const TStatusPagamento& s_;
  std::unique_ptr<dfe::TGerador> gerador_;
};

class TVerificarStatusValidadorW {
public:
  explicit TVerificarStatusValidadorW(const TVerificarStatusValidador& v);
  ~TVerificarStatusValidadorW();
  dfe::TGerador& Gerador() { return *gerador_; }
  bool GerarXml();

private:
  const TVerificarStatusValidador& v_;
  std::unique_ptr<dfe::TGerador> gerador_;
};

class TRespostaFiscalW {
public:
  explicit TRespostaFiscalW(const TRespostaFiscal& r);
  ~TRespostaFiscalW();
  dfe::TGerador& Gerador() { return *gerador_; }
  bool GerarXml();

private:
  const TRespostaFiscal& r_;
  std::unique_ptr<dfe::TGerador> gerador_;
};

}  // namespace sat
