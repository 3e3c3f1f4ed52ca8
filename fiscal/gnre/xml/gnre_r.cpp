#include "fiscal/gnre/xml/gnre_xml.h"

#include "fiscal/core/leitor.h"
#include "fiscal/core/xml_entrada.h"
#include "fiscal/gnre/model/gnre.h"
#include "fiscal/gnre/xml/leitura_gnre.h"
#include "platform/rtl/strings.h"

namespace gnre {

using leitura::Data;
using leitura::Inteiro;
using leitura::Texto;
using leitura::Valor;

TGNRER::TGNRER(TGNRE& gnre) : gnre_(gnre), leitor_(std::make_unique<dfe::TLeitor>()) {}
TGNRER::~TGNRER() = default;

namespace {

// Whether the first TDadosGNRE start tag carries versao "2.00", wherever the attribute stands
// in it and whatever white space comes before it.
bool GuiaDaVersao2(const std::string& xml) {
  const std::size_t p = dfe::InicioDeTag(xml, "TDadosGNRE");
  if (p == std::string::npos) return false;
  const std::size_t fim = xml.find('>', p);
  std::string abertura = xml.substr(p, fim == std::string::npos ? fim : fim - p);
  for (char& c : abertura)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  const std::size_t a = abertura.find(" versao");
  if (a == std::string::npos) return false;
  std::size_t v = a + 7;
  while (v < abertura.size() && (abertura[v] == ' ' || abertura[v] == '=')) ++v;
  return abertura.compare(v, 6, "\"2.00\"") == 0 || abertura.compare(v, 6, "'2.00'") == 0;
}

// The reference group of either layout: a period left out stays out when written back.
void LerReferencia(dfe::TLeitor& l, TReferencia& r) {
  r.periodo = Texto(l, "periodo").empty() ? -1 : Inteiro(l, "periodo");
  r.mes = Texto(l, "mes");
  r.ano = Inteiro(l, "ano");
  r.parcela = Inteiro(l, "parcela");
}

}  // namespace

bool TGNRER::LerXml() { return GuiaDaVersao2(leitor_->Arquivo()) ? LerXml2() : LerXml1(); }

bool TGNRER::LerXml1() {
  dfe::TLeitor& l = *leitor_;
  TGNRE& m = gnre_;
  if (!l.rExtrai(1, "TDadosGNRE").empty()) {
    m.c01_UfFavorecida = Texto(l, "c01_UfFavorecida");
    m.c02_receita = Inteiro(l, "c02_receita");
    m.c25_detalhamentoReceita = Inteiro(l, "c25_detalhamentoReceita");
    m.c26_produto = Texto(l, "c26_produto");
    m.c27_tipoIdentificacaoEmitente = Inteiro(l, "c27_tipoIdentificacaoEmitente");
    m.c03_idContribuinteEmitente = Texto(l, "c03_idContribuinteEmitente");
    if (!l.rExtrai(2, "c03_idContribuinteEmitente").empty())
      m.c03_idContribuinteEmitente =
          Texto(l, m.c27_tipoIdentificacaoEmitente == 1 ? "CNPJ" : "CPF");

    l.rExtrai(1, "TDadosGNRE");
    m.c28_tipoDocOrigem = Inteiro(l, "c28_tipoDocOrigem");
    m.c04_docOrigem = Texto(l, "c04_docOrigem");
    m.c06_valorPrincipal = Valor(l, "c06_valorPrincipal");
    m.c10_valorTotal = Valor(l, "c10_valorTotal");
    m.c14_dataVencimento = Data(l, "c14_dataVencimento");
    m.c15_convenio = Texto(l, "c15_convenio");
    m.c16_razaoSocialEmitente = Texto(l, "c16_razaoSocialEmitente");
    m.c17_inscricaoEstadualEmitente = Texto(l, "c17_inscricaoEstadualEmitente");
    m.c18_enderecoEmitente = Texto(l, "c18_enderecoEmitente");
    m.c19_municipioEmitente = Texto(l, "c19_municipioEmitente");
    m.c20_ufEnderecoEmitente = Texto(l, "c20_ufEnderecoEmitente");
    m.c21_cepEmitente = Texto(l, "c21_cepEmitente");
    m.c22_telefoneEmitente = Texto(l, "c22_telefoneEmitente");
    m.c34_tipoIdentificacaoDestinatario = Inteiro(l, "c34_tipoIdentificacaoDestinatario");
    m.c35_idContribuinteDestinatario = Texto(l, "c35_idContribuinteDestinatario");
    if (!l.rExtrai(2, "c35_idContribuinteDestinatario").empty())
      m.c35_idContribuinteDestinatario =
          Texto(l, m.c34_tipoIdentificacaoDestinatario == 1 ? "CNPJ" : "CPF");

    l.rExtrai(1, "TDadosGNRE");
    m.c36_inscricaoEstadualDestinatario = Texto(l, "c36_inscricaoEstadualDestinatario");
    m.c37_razaoSocialDestinatario = Texto(l, "c37_razaoSocialDestinatario");
    m.c38_municipioDestinatario = Texto(l, "c38_municipioDestinatario");
    m.c33_dataPagamento = Data(l, "c33_dataPagamento");
    m.c42_identificadorGuia = Texto(l, "c42_identificadorGuia");
  }
  if (!l.rExtrai(1, "c05_referencia").empty())
    LerReferencia(l, m.referencia);
  else
    m.referencia.periodo = -1;
  if (!l.rExtrai(1, "c39_camposExtras").empty()) {
    for (int n = 1; !l.rExtrai(2, "campoExtra", "", n).empty(); ++n) {
      TCampoExtra& c = m.camposExtras.New();
      c.codigo = Inteiro(l, "codigo");
      c.tipo = Texto(l, "tipo");
      c.valor = Texto(l, "valor");
    }
  }
  return true;
}

bool TGNRER::LerXml2() {
  dfe::TLeitor& l = *leitor_;
  TGNRE& m = gnre_;
  if (l.rExtrai(1, "TDadosGNRE").empty()) return true;
  m.c01_UfFavorecida = Texto(l, "ufFavorecida");
  bool ok = false;
  m.tipoGNRE = StrToTipoGNRE(ok, Texto(l, "tipoGnre"));
  m.c33_dataPagamento = Data(l, "dataPagamento");
  m.c42_identificadorGuia = Texto(l, "identificadorGuia");
  // The guide's total stands for the ICMS total ("21") only in a guide without amounts:
  // taken beside them, the writer would add a "21" that the guide never carried.
  const rtl::Currency total = Valor(l, "valorGNRE");
  bool comValores = false;

  if (!l.rExtrai(2, "contribuinteEmitente").empty()) {
    m.c16_razaoSocialEmitente = Texto(l, "razaoSocial");
    m.c18_enderecoEmitente = Texto(l, "endereco");
    m.c19_municipioEmitente = Texto(l, "municipio");
    m.c20_ufEnderecoEmitente = Texto(l, "uf");
    m.c21_cepEmitente = Texto(l, "cep");
    m.c22_telefoneEmitente = Texto(l, "telefone");
    if (!l.rExtrai(3, "identificacao").empty()) {
      m.c03_idContribuinteEmitente = Texto(l, "CNPJ");
      m.c27_tipoIdentificacaoEmitente = 1;
      if (m.c03_idContribuinteEmitente.empty()) {
        m.c03_idContribuinteEmitente = Texto(l, "CPF");
        m.c27_tipoIdentificacaoEmitente = 2;
      }
      m.c17_inscricaoEstadualEmitente = Texto(l, "IE");
    }
  }

  if (!l.rExtrai(2, "itensGNRE").empty() && !l.rExtrai(3, "item").empty()) {
    m.c02_receita = Inteiro(l, "receita");
    m.c25_detalhamentoReceita = Inteiro(l, "detalhamentoReceita");
    m.c26_produto = Texto(l, "produto");
    m.c14_dataVencimento = Data(l, "dataVencimento");
    m.c15_convenio = Texto(l, "convenio");
    if (!l.rExtrai(3, "documentoOrigem").empty()) {
      m.c28_tipoDocOrigem = leitura::InteiroEstrito(l.rAtributo("tipo", "documentoOrigem"));
      m.c04_docOrigem = Texto(l, "documentoOrigem");
    } else {
      m.c04_docOrigem.clear();  // the model's "0" is no document of this guide
    }
    for (int n = 1; !l.rExtrai(3, "valor", "", n).empty(); ++n) {
      comValores = true;
      const std::string tipo = l.rAtributo("tipo", "valor");
      rtl::Currency* destino = leitura::DestinoDoValor(
          tipo, {&m.c06_valorPrincipal, &m.ValorFECP, &m.c10_valorTotal, &m.TotalFECP,
                    &m.MultaICMS, &m.MultaFECP, &m.JurosICMS, &m.JurosFECP, &m.AtualMonetICMS,
                    &m.AtualMonetFECP});
      if (destino != nullptr) *destino = Valor(l, "valor");
    }
    if (!l.rExtrai(3, "referencia").empty())
      LerReferencia(l, m.referencia);
    else
      m.referencia.periodo = -1;
    if (!l.rExtrai(3, "contribuinteDestinatario").empty()) {
      m.c37_razaoSocialDestinatario = Texto(l, "razaoSocial");
      m.c38_municipioDestinatario = Texto(l, "municipio");
      if (!l.rExtrai(4, "identificacao").empty()) {
        m.c35_idContribuinteDestinatario = Texto(l, "CNPJ");
        m.c34_tipoIdentificacaoDestinatario = 1;
        if (m.c35_idContribuinteDestinatario.empty()) {
          m.c35_idContribuinteDestinatario = Texto(l, "CPF");
          m.c34_tipoIdentificacaoDestinatario = 2;
        }
        m.c36_inscricaoEstadualDestinatario = Texto(l, "IE");
      }
    }
    if (!l.rExtrai(3, "camposExtras").empty()) {
      for (int n = 1; !l.rExtrai(4, "campoExtra", "", n).empty(); ++n) {
        TCampoExtra& c = m.camposExtras.New();
        c.codigo = Inteiro(l, "codigo");
        c.valor = Texto(l, "valor");
      }
    }
    l.rExtrai(3, "item");
    m.numeroControle = Texto(l, "numeroControle");
    m.numeroControleFecp = Texto(l, "numeroControleFecp");
  }
  if (!comValores) m.c10_valorTotal = total;
  return true;
}

}  // namespace gnre
