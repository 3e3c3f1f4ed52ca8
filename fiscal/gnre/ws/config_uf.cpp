#include "fiscal/gnre/ws/config_uf.h"

#include "fiscal/core/conversao.h"
#include "fiscal/core/gerador.h"
#include "fiscal/core/leitor.h"
#include "fiscal/gnre/conversao_gnre.h"
#include "fiscal/gnre/xml/leitura_gnre.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace gnre {

using leitura::Inteiro;
using leitura::Texto;

std::string ConteudoTag(const std::string& texto, const std::string& tag) {
  const std::string baixo = rtl::LowerCase(texto);
  const std::string nome = rtl::LowerCase(tag);
  std::size_t p = 0;
  while ((p = baixo.find("<" + nome, p)) != std::string::npos) {
    const std::size_t depois = p + 1 + nome.size();
    if (depois < baixo.size() && (baixo[depois] == '>' || baixo[depois] == ' ')) break;
    p = depois;
  }
  if (p == std::string::npos) return "";
  const std::size_t inicio = baixo.find('>', p);
  if (inicio == std::string::npos) return "";
  const std::size_t fim = baixo.find("</" + nome + ">", inicio);
  if (fim == std::string::npos) return "";
  return rtl::Trim(texto.substr(inicio + 1, fim - inicio - 1));
}

// --- Request ------------------------------------------------------------------------------

TConsConfigUF::TConsConfigUF() : gerador_(std::make_unique<dfe::TGerador>()) {}
TConsConfigUF::~TConsConfigUF() = default;

bool TConsConfigUF::GerarXML() {
  dfe::TGerador& g = *gerador_;
  g.SetArquivoFormatoXML("");
  g.wGrupo(std::string("TConsultaConfigUf xmlns=\"") + kNamespaceGNRE + "\"");
  g.wCampo(dfe::tcStr, "", "ambiente", 1, 1, 1, dfe::TpAmbToStr(Ambiente),
           "Identificação do Ambiente");
  g.wCampo(dfe::tcStr, "", "uf", 2, 2, 1, UF, "Sigla da UF");
  if (Receita > 0) g.wCampo(dfe::tcInt, "", "receita", 6, 6, 1, Receita);
  g.wGrupo("/TConsultaConfigUf");
  if (Receita == 100056) {
    const std::string courier = rtl::SameText(EmpresaCourier, "S") ? "S" : "N";
    g.SetArquivoFormatoXML(rtl::StringReplace(g.ArquivoFormatoXML(), "<receita",
                                              "<receita  courier=\"" + courier + "\" ",
                                              rtl::rfReplaceAll));
  }
  return g.ListaDeAlertas().Count() == 0;
}

// --- Answer -------------------------------------------------------------------------------

namespace {

// One code list of a revenue: every item of the list element, or one empty entry when the
// list has none. False when the list element is missing.
bool LerCodigos(const std::string& texto, const char* lista, const char* itemTag,
                TRetInfCodigoCollection& destino) {
  dfe::TLeitor l;
  l.SetArquivo(texto);
  l.SetGrupo(texto);
  if (l.rExtrai(1, lista).empty()) return false;
  int n = 1;
  for (; !l.rExtrai(2, itemTag, "", n).empty(); ++n) {
    TRetInfCodigo& c = destino.New();
    c.codigo = Inteiro(l, "ns1:codigo");
    c.descricao = Texto(l, "ns1:descricao");
  }
  if (n == 1) destino.New();
  return true;
}

// A code that is no number ends the list with false; the entries read, the failing one
// included, stay.
bool LerCamposAdicionais(const std::string& texto, TRetInfCampoAdicionalCollection& destino) try {
  dfe::TLeitor l;
  l.SetArquivo(texto);
  l.SetGrupo(texto);
  if (l.rExtrai(1, "ns1:camposAdicionais").empty()) return false;
  int n = 1;
  for (;; ++n) {
    const std::string item = l.rExtrai(2, "ns1:campoAdicional", "", n);
    if (item.empty()) break;
    TRetInfCampoAdicional& c = destino.New();
    c.obrigatorio = Texto(l, "ns1:obrigatorio");
    c.codigo = leitura::InteiroEstrito(ConteudoTag(item, "ns1:codigo"));
    c.tipo = ConteudoTag(item, "ns1:tipo");
    c.tamanho = Inteiro(l, "ns1:tamanho");
    c.casasDecimais =
        item.find("ns1:casasDecimais") != std::string::npos ? Inteiro(l, "ns1:casasDecimais") : 0;
    c.titulo = Texto(l, "ns1:titulo");
  }
  if (n == 1) destino.New();
  return true;
} catch (const rtl::EConvertError&) {
  return false;
}

}  // namespace

TRetReceita::TRetReceita() : leitor_(std::make_unique<dfe::TLeitor>()) {}
TRetReceita::~TRetReceita() = default;

bool TRetReceita::LerXml() {
  dfe::TLeitor& l = *leitor_;
  encontradas_ = 0;
  try {
    l.SetGrupo(l.Arquivo());
    if (l.rExtrai(1, "ns1:receitas").empty()) return false;
    for (int n = 1;; ++n) {
      const std::string receita = l.rExtrai(2, "ns1:receita", "", n);
      if (receita.empty()) break;
      ++encontradas_;
      TRetInfReceitaCollectionItem& item = retReceita.New();
      TRetInfReceita& r = item.RetInfReceita;
      // The attributes of the revenue's own start tag only.
      const std::string abertura = receita.substr(0, receita.find('>') + 1);
      dfe::TLeitor a;
      a.SetGrupo(abertura);
      int codigo = 0;
      rtl::TryStrToInt(rtl::OnlyNumber(a.rAtributo("codigo")), codigo);
      r.codigo = codigo;
      r.descricao = a.rAtributo("descricao");
      if (abertura.find("courier") != std::string::npos) r.courier = a.rAtributo("courier");
      r.exigeContribuinteEmitente = ConteudoTag(receita, "ns1:exigeContribuinteEmitente");
      r.exigeDetalhamentoReceita = ConteudoTag(receita, "ns1:exigeDetalhamentoReceita");
      r.exigeProduto = ConteudoTag(receita, "ns1:exigeProduto");
      r.exigePeriodoReferencia = ConteudoTag(receita, "ns1:exigePeriodoReferencia");
      r.exigePeriodoApuracao = ConteudoTag(receita, "ns1:exigePeriodoApuracao");
      r.exigeParcela = ConteudoTag(receita, "ns1:exigeParcela");
      r.valorExigido = ConteudoTag(receita, "ns1:valorExigido");
      r.exigeDocumentoOrigem = ConteudoTag(receita, "ns1:exigeDocumentoOrigem");
      r.exigeContribuinteDestinatario = ConteudoTag(receita, "ns1:exigeContribuinteDestinatario");
      r.exigeDataVencimento = ConteudoTag(receita, "ns1:exigeDataVencimento");
      r.exigeDataPagamento = ConteudoTag(receita, "ns1:exigeDataPagamento");
      r.exigeConvenio = ConteudoTag(receita, "ns1:exigeConvenio");
      r.exigeCamposAdicionais = ConteudoTag(receita, "ns1:exigeCamposAdicionais");
      r.aceitaPgPix = ConteudoTag(receita, "ns1:aceitaPgPix");
      const auto sim = [](const std::string& f) { return rtl::SameText(f, "S"); };
      if (sim(r.exigeDetalhamentoReceita))
        LerCodigos(receita, "ns1:detalhamentosReceita", "ns1:detalhamentoReceita",
                   item.retDetalhamentoReceita);
      if (sim(r.exigeProduto)) LerCodigos(receita, "ns1:produtos", "ns1:produto", item.retProduto);
      if (sim(r.exigePeriodoReferencia) && sim(r.exigePeriodoApuracao))
        LerCodigos(receita, "ns1:periodosApuracao", "ns1:periodoApuracao",
                   item.retPeriodoApuracao);
      if (sim(r.exigeDocumentoOrigem))
        LerCodigos(receita, "ns1:tiposDocumentosOrigem", "ns1:tipoDocumentoOrigem",
                   item.retTipoDocumentoOrigem);
      if (sim(r.exigeCamposAdicionais)) LerCamposAdicionais(receita, item.retCampoAdicional);
    }
    if (encontradas_ == 0) retReceita.New();
    return true;
  } catch (const rtl::Exception&) {
    return false;
  }
}

TTConfigUf::TTConfigUf()
    : leitor_(std::make_unique<dfe::TLeitor>()), infReceita_(std::make_unique<TRetReceita>()) {}
TTConfigUf::~TTConfigUf() = default;

bool TTConfigUf::LerXml() {
  dfe::TLeitor& l = *leitor_;
  try {
    l.SetGrupo(l.Arquivo());
    const std::string resposta = l.rExtrai(1, "ns1:TConfigUf");
    if (resposta.empty()) return false;
    Ambiente = Texto(l, "ns1:ambiente") == "2" ? dfe::taHomologacao : dfe::taProducao;
    Uf = Texto(l, "ns1:Uf");
    codigo = Inteiro(l, "ns1:codigo");
    descricao = Texto(l, "ns1:descricao");
    exigeUfFavorecida = ConteudoTag(resposta, "ns1:exigeUfFavorecida");
    enderecoObr.emitCpf = Texto(l, "ns1:emitCpf");
    enderecoObr.emitCnpj = Texto(l, "ns1:emitCnpj");
    exigeReceita = ConteudoTag(resposta, "ns1:exigeReceita");
    if (rtl::SameText(exigeReceita, "S")) {
      const std::string receitas = l.rExtrai(2, "ns1:receitas");
      if (!receitas.empty()) {
        infReceita_->Leitor().SetArquivo(receitas);
        const bool lido = infReceita_->LerXml();
        if (lido && infReceita_->Encontradas() > 0) {
          exigeDetalhamentoReceita = ConteudoTag(receitas, "ns1:exigeDetalhamentoReceita");
          exigeContribuinteEmitente = ConteudoTag(receitas, "ns1:exigeContribuinteEmitente");
          exigeProduto = ConteudoTag(receitas, "ns1:exigeProduto");
          exigePeriodoReferencia = ConteudoTag(receitas, "ns1:exigePeriodoReferencia");
          exigePeriodoApuracao = ConteudoTag(receitas, "ns1:exigePeriodoApuracao");
          exigeParcela = ConteudoTag(receitas, "ns1:exigeParcela");
          exigeDocumentoOrigem = ConteudoTag(receitas, "ns1:exigeDocumentoOrigem");
          exigeContribuinteDestinatario =
              ConteudoTag(receitas, "ns1:exigeContribuinteDestinatario");
          exigeDataVencimento = ConteudoTag(receitas, "ns1:exigeDataVencimento");
          exigeDataPagamento = ConteudoTag(receitas, "ns1:exigeDataPagamento");
          exigeConvenio = ConteudoTag(receitas, "ns1:exigeConvenio");
        }
      }
    }
    return true;
  } catch (const rtl::Exception&) {
    return false;
  }
}

}  // namespace gnre
