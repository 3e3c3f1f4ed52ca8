// The state-configuration query: TConsConfigUF writes the request for one state (and
// optionally one revenue code); TTConfigUf reads the answer: the state's demands and, when
// it demands a revenue code, each revenue with its details, products, assessment periods,
// origin-document types and extra fields. Readers catch their errors and answer false,
// keeping what they read. One object per message, one thread.
#pragma once

#include <memory>
#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "platform/rtl/owned_collection.h"

namespace dfe {
class TGerador;
class TLeitor;
}  // namespace dfe

namespace gnre {

class TConsConfigUF {
public:
  TConsConfigUF();
  ~TConsConfigUF();
  dfe::TGerador& Gerador() { return *gerador_; }

  std::string UF;
  dfe::TRUViTipoAmbiente Ambiente = dfe::taProducao;
  int Receita = 0;  // 0 or less sends none
  std::string EmpresaCourier;

  // TConsultaConfigUf with ambiente, uf and receita; revenue 100056 carries the courier
  // attribute ("S" when EmpresaCourier is "S" in any case, else "N"). True without alerts.
  bool GerarXML();

private:
  std::unique_ptr<dfe::TGerador> gerador_;
};

struct TenderecoObr {
  std::string emitCpf, emitCnpj;
};

// One entry of a revenue's code list.
struct TRetInfCodigo {
  int codigo = 0;
  std::string descricao;
};
using TRetInfDetalhamentoReceita = TRetInfCodigo;
using TRetInfProduto = TRetInfCodigo;
using TRetInfPeriodoApuracao = TRetInfCodigo;
using TRetInfTipoDocumentoOrigem = TRetInfCodigo;
using TRetInfCodigoCollection = rtl::TOwnedCollection<TRetInfCodigo>;

struct TRetInfCampoAdicional {
  std::string obrigatorio;
  int codigo = 0;
  std::string tipo;
  int tamanho = 0;
  int casasDecimais = 0;
  std::string titulo;
};
using TRetInfCampoAdicionalCollection = rtl::TOwnedCollection<TRetInfCampoAdicional>;

struct TRetInfReceita {
  int codigo = 0;
  std::string descricao, courier;
  std::string exigeContribuinteEmitente, exigeDetalhamentoReceita, exigeProduto,
      exigePeriodoReferencia, exigePeriodoApuracao, exigeParcela, valorExigido,
      exigeDocumentoOrigem, exigeContribuinteDestinatario, exigeDataVencimento,
      exigeDataPagamento, exigeConvenio, exigeCamposAdicionais, aceitaPgPix;
};

struct TRetInfReceitaCollectionItem {
  TRetInfReceita RetInfReceita;
  TRetInfCodigoCollection retDetalhamentoReceita;
  TRetInfCodigoCollection retProduto;
  TRetInfCodigoCollection retPeriodoApuracao;
  TRetInfCodigoCollection retTipoDocumentoOrigem;
  TRetInfCampoAdicionalCollection retCampoAdicional;
};
using TRetInfReceitaCollection = rtl::TOwnedCollection<TRetInfReceitaCollectionItem>;

// The revenue list of an answer ("ns1:receitas" in Leitor's text).
class TRetReceita {
public:
  TRetReceita();
  ~TRetReceita();
  dfe::TLeitor& Leitor() { return *leitor_; }
  TRetInfReceitaCollection retReceita;
  // Revenue elements found by the last LerXml.
  int Encontradas() const { return encontradas_; }
  bool LerXml();

private:
  std::unique_ptr<dfe::TLeitor> leitor_;
  int encontradas_ = 0;
};

class TTConfigUf {
public:
  TTConfigUf();
  ~TTConfigUf();
  dfe::TLeitor& Leitor() { return *leitor_; }

  dfe::TRUViTipoAmbiente Ambiente = dfe::taProducao;
  std::string Uf;
  int codigo = 0;
  std::string descricao;
  std::string exigeUfFavorecida, exigeReceita, exigeDetalhamentoReceita,
      exigeContribuinteEmitente, exigeProduto, exigePeriodoReferencia, exigePeriodoApuracao,
      exigeParcela, exigeDocumentoOrigem, exigeContribuinteDestinatario, exigeDataVencimento,
      exigeDataPagamento, exigeConvenio;
  TenderecoObr enderecoObr;
  TRetReceita& InfReceita() { return *infReceita_; }

  // False when "ns1:TConfigUf" is missing or reading failed (what was read stays).
  bool LerXml();

private:
  std::unique_ptr<dfe::TLeitor> leitor_;
  std::unique_ptr<TRetReceita> infReceita_;
};

// The text between the first start tag `tag` (attributes allowed) and its end tag, names
// compared without case; "" when absent.
std::string ConteudoTag(const std::string& texto, const std::string& tag);

}  // namespace gnre
