#include "fiscal/gnre/xml/gnre_xml.h"

#include "fiscal/core/dfe_util.h"
#include "fiscal/core/gerador.h"
#include "fiscal/gnre/model/gnre.h"
#include "platform/rtl/strings.h"

namespace gnre {

namespace {

constexpr const char* kConteudoInvalido = "Conteúdo inválido";
constexpr const char* kForaDoLeiaute1 = "Campo inexistente no leiaute 1.00, não gerado";
const std::string kUF = "Sigla da UF";
const std::string kCNPJ = "CNPJ(MF)";
const std::string kCPF = "CPF";
const std::string kIE = "Inscrição Estadual";
const std::string kMunicipio = "Código IBGE do município";
const std::string kCEP = "CEP";
const std::string kFone = "Telefone";
const std::string kRazao = "Razão social ou Nome";
const std::string kEmit = " Emitente";
const std::string kDest = " Destinatário";

std::string SemEnvoltorio(const std::string& documento, const std::string& tag) {
  std::string s = rtl::StringReplace(documento, "<" + tag + ">", "", rtl::rfReplaceAll);
  return rtl::StringReplace(s, "</" + tag + ">", "", rtl::rfReplaceAll);
}

bool ReferenciaPresente(const TReferencia& r) {
  return r.periodo >= 0 || !r.mes.empty() || r.ano > 0 || r.parcela > 0;
}

}  // namespace

TGNREW::TGNREW(TGNRE& gnre) : gnre_(gnre), gerador_(std::make_unique<dfe::TGerador>()) {}
TGNREW::~TGNREW() = default;

bool TGNREW::GerarXml() { return Versao == ve100 ? GerarXml1() : GerarXml2(); }

void TGNREW::GerarDocumento(int tipo, const std::string& documento, const std::string& sufixo,
                            bool /*v2*/) {
  dfe::TGerador& g = *gerador_;
  if (tipo == 1) {
    if (!dfe::CNPJValido(SemEnvoltorio(documento, "CNPJ")))
      g.wAlerta("", "CNPJ", kConteudoInvalido, kCNPJ + sufixo);
    g.wCampo(dfe::tcStr, "", "CNPJ", 14, 14, 1, documento, kCNPJ + sufixo);
  } else {
    if (!dfe::CPFValido(SemEnvoltorio(documento, "CPF")))
      g.wAlerta("", "CPF", kConteudoInvalido, kCPF + sufixo);
    g.wCampo(dfe::tcStr, "", "CPF", 11, 11, 1, documento, kCPF + sufixo);
  }
}

bool TGNREW::GerarXml1() {
  dfe::TGerador& g = *gerador_;
  g.ListaDeAlertas().Clear();
  g.SetArquivoFormatoXML("");
  const TGNRE& m = gnre_;
  using dfe::tcDat;
  using dfe::tcDe2;
  using dfe::tcInt;
  using dfe::tcStr;

  g.wGrupo("TDadosGNRE");
  g.wCampo(tcStr, "", "c01_UfFavorecida", 2, 2, 1, m.c01_UfFavorecida, kUF + " Favorecida");
  g.wCampo(tcInt, "", "c02_receita", 6, 6, 1, m.c02_receita);
  if (m.c25_detalhamentoReceita > 0)
    g.wCampo(tcInt, "", "c25_detalhamentoReceita", 6, 6, 1, m.c25_detalhamentoReceita);
  if (!m.c26_produto.empty()) g.wCampo(tcStr, "", "c26_produto", 1, 4, 1, m.c26_produto);
  if (m.c27_tipoIdentificacaoEmitente > 0)
    g.wCampo(tcInt, "", "c27_tipoIdentificacaoEmitente", 1, 1, 1,
             m.c27_tipoIdentificacaoEmitente);
  if (!m.c03_idContribuinteEmitente.empty()) {
    g.wGrupo("c03_idContribuinteEmitente");
    GerarDocumento(m.c27_tipoIdentificacaoEmitente, m.c03_idContribuinteEmitente, kEmit, false);
    g.wGrupo("/c03_idContribuinteEmitente");
  }
  if (m.c28_tipoDocOrigem > 0) g.wCampo(tcInt, "", "c28_tipoDocOrigem", 2, 2, 1, m.c28_tipoDocOrigem);
  if (!m.c04_docOrigem.empty()) g.wCampo(tcStr, "", "c04_docOrigem", 1, 18, 1, m.c04_docOrigem);
  if (m.c06_valorPrincipal > 0)
    g.wCampo(tcDe2, "", "c06_valorPrincipal", 1, 15, 1, m.c06_valorPrincipal);
  if (m.c10_valorTotal > 0) g.wCampo(tcDe2, "", "c10_valorTotal", 1, 15, 1, m.c10_valorTotal);
  g.wCampo(tcDat, "", "c14_dataVencimento", 10, 10, 1, m.c14_dataVencimento);
  const auto texto = [&](const char* tag, int min, int max, const std::string& v,
                         const std::string& descricao = "") {
    if (!v.empty()) g.wCampo(tcStr, "", tag, min, max, 1, v, descricao);
  };
  texto("c15_convenio", 1, 30, m.c15_convenio);
  texto("c16_razaoSocialEmitente", 1, 60, m.c16_razaoSocialEmitente);
  texto("c17_inscricaoEstadualEmitente", 2, 16, m.c17_inscricaoEstadualEmitente, kIE + kEmit);
  texto("c18_enderecoEmitente", 1, 60, m.c18_enderecoEmitente);
  texto("c19_municipioEmitente", 1, 5, m.c19_municipioEmitente, kMunicipio + kEmit);
  texto("c20_ufEnderecoEmitente", 2, 2, m.c20_ufEnderecoEmitente, kUF + kEmit);
  texto("c21_cepEmitente", 8, 8, m.c21_cepEmitente, kCEP + kEmit);
  texto("c22_telefoneEmitente", 6, 11, m.c22_telefoneEmitente, kFone + kEmit);
  if (m.c34_tipoIdentificacaoDestinatario > 0)
    g.wCampo(tcInt, "", "c34_tipoIdentificacaoDestinatario", 1, 1, 1,
             m.c34_tipoIdentificacaoDestinatario);
  if (!m.c35_idContribuinteDestinatario.empty()) {
    g.wGrupo("c35_idContribuinteDestinatario");
    GerarDocumento(m.c34_tipoIdentificacaoDestinatario, m.c35_idContribuinteDestinatario, kDest,
                   false);
    g.wGrupo("/c35_idContribuinteDestinatario");
  }
  texto("c36_inscricaoEstadualDestinatario", 2, 16, m.c36_inscricaoEstadualDestinatario,
        kIE + kDest);
  texto("c37_razaoSocialDestinatario", 1, 60, m.c37_razaoSocialDestinatario, kRazao + kDest);
  texto("c38_municipioDestinatario", 1, 5, m.c38_municipioDestinatario, kMunicipio + kDest);
  g.wCampo(tcDat, "", "c33_dataPagamento", 10, 10, 0, m.c33_dataPagamento);
  const TReferencia& r = m.referencia;
  if (ReferenciaPresente(r)) {
    g.wGrupo("c05_referencia");
    if (r.periodo >= 0) g.wCampo(tcInt, "", "periodo", 1, 1, 1, r.periodo);
    // An integer field in this layout: "3" and "03" both become "03".
    if (!r.mes.empty()) g.wCampo(tcInt, "", "mes", 2, 2, 1, r.mes);
    if (r.ano > 0) g.wCampo(tcInt, "", "ano", 4, 4, 1, r.ano);
    if (r.parcela > 0) g.wCampo(tcInt, "", "parcela", 1, 3, 1, r.parcela);
    g.wGrupo("/c05_referencia");
  }
  if (!m.camposExtras.Empty()) {
    g.wGrupo("c39_camposExtras");
    for (const TCampoExtra& c : m.camposExtras) {
      g.wGrupo("campoExtra");
      g.wCampo(tcInt, "", "codigo", 1, 3, 1, c.codigo);
      g.wCampo(tcStr, "", "tipo", 1, 1, 1, c.tipo);
      g.wCampo(tcStr, "", "valor", 1, 100, 1, c.valor);
      g.wGrupo("/campoExtra");
    }
    g.wGrupo("/c39_camposExtras");
  }
  texto("c42_identificadorGuia", 1, 10, m.c42_identificadorGuia);
  g.wGrupo("/TDadosGNRE");
  // What only layout 2.00 holds is not written here: each such value is named, so that a
  // guide is never sent without it unnoticed.
  const auto fora = [&](const char* campo, bool presente) {
    if (presente) g.wAlerta("", campo, kForaDoLeiaute1, campo);
  };
  fora("tipoGnre", m.tipoGNRE != tgSimples);
  fora("ValorFECP", m.ValorFECP != rtl::Currency());
  fora("TotalFECP", m.TotalFECP != rtl::Currency());
  fora("MultaICMS", m.MultaICMS != rtl::Currency());
  fora("MultaFECP", m.MultaFECP != rtl::Currency());
  fora("JurosICMS", m.JurosICMS != rtl::Currency());
  fora("JurosFECP", m.JurosFECP != rtl::Currency());
  fora("AtualMonetICMS", m.AtualMonetICMS != rtl::Currency());
  fora("AtualMonetFECP", m.AtualMonetFECP != rtl::Currency());
  fora("numeroControle", !m.numeroControle.empty());
  fora("numeroControleFecp", !m.numeroControleFecp.empty());
  return g.ListaDeAlertas().Count() == 0;
}

bool TGNREW::GerarXml2() {
  dfe::TGerador& g = *gerador_;
  g.ListaDeAlertas().Clear();
  g.SetArquivoFormatoXML("");
  const TGNRE& m = gnre_;
  using dfe::tcDat;
  using dfe::tcDe2;
  using dfe::tcInt;
  using dfe::tcStr;

  g.wGrupo("TDadosGNRE versao=\"2.00\"");
  g.wCampo(tcStr, "", "ufFavorecida", 2, 2, 1, m.c01_UfFavorecida, kUF + " Favorecida");
  g.wCampo(tcStr, "", "tipoGnre", 1, 1, 1, TipoGNREToStr(m.tipoGNRE), "Tipo de GNRE");
  // An issuer (or recipient) known by its state registration alone keeps its group.
  const bool emitente = !m.c03_idContribuinteEmitente.empty() ||
                        !m.c17_inscricaoEstadualEmitente.empty() ||
                        !m.c16_razaoSocialEmitente.empty();
  if (emitente) {
    g.wGrupo("contribuinteEmitente");
    g.wGrupo("identificacao");
    if (!m.c03_idContribuinteEmitente.empty())
      GerarDocumento(m.c27_tipoIdentificacaoEmitente, m.c03_idContribuinteEmitente, kEmit, true);
    g.wCampo(tcStr, "", "IE", 2, 16, 0, m.c17_inscricaoEstadualEmitente, kIE + kEmit);
    g.wGrupo("/identificacao");
    g.wCampo(tcStr, "", "razaoSocial", 1, 60, 0, m.c16_razaoSocialEmitente);
    g.wCampo(tcStr, "", "endereco", 1, 60, 0, m.c18_enderecoEmitente);
    g.wCampo(tcStr, "", "municipio", 1, 5, 0, m.c19_municipioEmitente, kMunicipio + kEmit);
    g.wCampo(tcStr, "", "uf", 2, 2, 0, m.c20_ufEnderecoEmitente, kUF + kEmit);
    g.wCampo(tcStr, "", "cep", 8, 8, 0, m.c21_cepEmitente, kCEP + kEmit);
    g.wCampo(tcStr, "", "telefone", 6, 11, 0, m.c22_telefoneEmitente, kFone + kEmit);
    g.wGrupo("/contribuinteEmitente");
  }
  g.wGrupo("itensGNRE");
  g.wGrupo("item");
  g.wCampo(tcInt, "", "receita", 6, 6, 1, m.c02_receita);
  g.wCampo(tcInt, "", "detalhamentoReceita", 6, 6, 0, m.c25_detalhamentoReceita);
  if (!m.c04_docOrigem.empty())
    g.wCampo(tcStr, "", "documentoOrigem", 1, 18, 1, m.c04_docOrigem, "", true,
             "tipo=\"" + rtl::PadLeft(std::to_string(m.c28_tipoDocOrigem), 2, '0') + "\"");
  g.wCampo(tcStr, "", "produto", 1, 4, 0, m.c26_produto);
  const TReferencia& r = m.referencia;
  if (ReferenciaPresente(r)) {
    g.wGrupo("referencia");
    if (r.periodo >= 0) g.wCampo(tcInt, "", "periodo", 1, 1, 1, r.periodo);
    g.wCampo(tcStr, "", "mes", 2, 2, 0, r.mes);
    g.wCampo(tcInt, "", "ano", 4, 4, 0, r.ano);
    g.wCampo(tcInt, "", "parcela", 1, 3, 0, r.parcela);
    g.wGrupo("/referencia");
  }
  if (m.c14_dataVencimento != 0)
    g.wCampo(tcDat, "", "dataVencimento", 10, 10, 1, m.c14_dataVencimento);
  const struct {
    const char* tipo;
    rtl::Currency valor;
  } valores[] = {{"11", m.c06_valorPrincipal}, {"12", m.ValorFECP},   {"21", m.c10_valorTotal},
                 {"22", m.TotalFECP},          {"31", m.MultaICMS},   {"32", m.MultaFECP},
                 {"41", m.JurosICMS},          {"42", m.JurosFECP},   {"51", m.AtualMonetICMS},
                 {"52", m.AtualMonetFECP}};
  for (const auto& v : valores)
    if (v.valor > 0)
      g.wCampo(tcDe2, "", "valor", 1, 15, 1, v.valor, "", true,
               std::string("tipo=\"") + v.tipo + "\"");
  g.wCampo(tcStr, "", "convenio", 1, 30, 0, m.c15_convenio);
  const bool destinatario = !m.c35_idContribuinteDestinatario.empty() ||
                            !m.c36_inscricaoEstadualDestinatario.empty() ||
                            !m.c37_razaoSocialDestinatario.empty();
  if (destinatario) {
    g.wGrupo("contribuinteDestinatario");
    g.wGrupo("identificacao");
    if (!m.c35_idContribuinteDestinatario.empty())
      GerarDocumento(m.c34_tipoIdentificacaoDestinatario, m.c35_idContribuinteDestinatario,
                     kDest, true);
    g.wCampo(tcStr, "", "IE", 2, 16, 0, m.c36_inscricaoEstadualDestinatario, kIE + kDest);
    g.wGrupo("/identificacao");
    g.wCampo(tcStr, "", "razaoSocial", 1, 60, 0, m.c37_razaoSocialDestinatario, kRazao + kDest);
    g.wCampo(tcStr, "", "municipio", 1, 5, 0, m.c38_municipioDestinatario, kMunicipio + kDest);
    g.wGrupo("/contribuinteDestinatario");
  }
  if (!m.camposExtras.Empty()) {
    g.wGrupo("camposExtras");
    for (const TCampoExtra& c : m.camposExtras) {
      g.wGrupo("campoExtra");
      g.wCampo(tcInt, "", "codigo", 1, 3, 1, c.codigo);
      g.wCampo(tcStr, "", "valor", 1, 100, 1, c.valor);
      g.wGrupo("/campoExtra");
    }
    g.wGrupo("/camposExtras");
  }
  // Up to twenty digits, as the official schema allows.
  if (!m.numeroControle.empty())
    g.wCampo(tcStr, "", "numeroControle", 1, 20, 0, m.numeroControle);
  if (!m.numeroControleFecp.empty())
    g.wCampo(tcStr, "", "numeroControleFecp", 1, 20, 0, m.numeroControleFecp);
  g.wGrupo("/item");
  g.wGrupo("/itensGNRE");
  rtl::Currency total = m.ValorFECP > 0 ? m.ValorFECP : rtl::Currency();
  if (m.c06_valorPrincipal > 0)
    total = total + m.c06_valorPrincipal;
  else if (m.c10_valorTotal > 0)
    total = total + m.c10_valorTotal;
  if (total > 0) g.wCampo(tcDe2, "", "valorGNRE", 1, 15, 1, total);
  g.wCampo(tcDat, "", "dataPagamento", 10, 10, 0, m.c33_dataPagamento);
  g.wCampo(tcStr, "", "identificadorGuia", 1, 10, 0, m.c42_identificadorGuia);
  g.wGrupo("/TDadosGNRE");
  return g.ListaDeAlertas().Count() == 0;
}

}  // namespace gnre
