#include "fiscal/nfse_legacy/layouts/nfse_w_ipm.h"

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/layouts/nfse_layouts_internal.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

using dfe::tcDatVcto;
using dfe::tcDe2;
using dfe::tcDe3;
using dfe::tcDe4;
using dfe::tcDe6;
using dfe::tcInt;
using dfe::tcStr;

const char* TipoPagamentoIPM(TnfseCondicaoPagamento c) {
  switch (c) {
    case cpAVista: return "1";
    case cpAPrazo: return "2";
    case cpNaApresentacao: return "3";
    case cpCartaoDebito: return "4";
    case cpCartaoCredito: return "5";
  }
  return "";
}

// Two digits each, with fixed separators whatever the host's settings.
std::string DataIPM(rtl::TDateTime d) {
  int ano, mes, dia;
  rtl::DecodeDate(d, ano, mes, dia);
  return rtl::IntToStrZero(dia, 2) + "/" + rtl::IntToStrZero(mes, 2) + "/" + rtl::IntToStrZero(ano, 4);
}

std::string HoraIPM(rtl::TDateTime d) {
  int h, m, s, ms;
  rtl::DecodeTime(d, h, m, s, ms);
  return rtl::IntToStrZero(h, 2) + ":" + rtl::IntToStrZero(m, 2) + ":" + rtl::IntToStrZero(s, 2);
}

}  // namespace

std::string TNFSeW_IPM::ObterNomeArquivo() { return rtl::OnlyNumber(NFSe->InfID.ID) + ".xml"; }

bool TNFSeW_IPM::GerarXml() {
  IniciarGeracao();
  dfe::TGerador& g = Gerador();
  g.SetPrefixo(Prefixo4);
  MontarAtributo(true);
  TNFSe& n = *NFSe;
  n.InfID.ID = n.IdentificacaoRps.Numero;
  g.Opcoes().DecimalChar = ',';
  g.SetPrefixo("");
  // A nameless attribute would make the document malformed.
  if (rtl::Trim(Identificador).empty())
    g.wAlerta("", "nfse", "Nenhum valor informado para o atributo da raiz", "Identificador");
  g.wGrupo("nfse" + detail::AtributoXml(Identificador, n.InfID.ID));
  if (n.Producao == snNao) g.wCampo(tcStr, "", "nfse_teste", 1, 1, 1, "1", "1");
  GerarRps();
  GerarNf();
  GerarPrestador();
  GerarTomador();
  GerarItens();
  if (n.Status == srNormal) GerarFormaPagamento();
  g.wGrupo("/nfse");
  return ConcluirGeracao();
}

void TNFSeW_IPM::GerarRps() {
  const TNFSe& n = *NFSe;
  if (rtl::StrToIntDef(n.IdentificacaoRps.Numero, 0) <= 0) return;
  dfe::TGerador& g = Gerador();
  g.wGrupo("rps");
  g.wCampo(tcStr, "", "nro_recibo_provisorio", 1, 12, 1, n.IdentificacaoRps.Numero, "Numero do RPS");
  g.wCampo(tcStr, "", "serie_recibo_provisorio", 1, 2, 1, n.IdentificacaoRps.Serie, "Serie do RPS");
  g.wCampo(tcStr, "", "data_emissao_recibo_provisorio", 1, 10, 1, DataIPM(n.DataEmissaoRps),
           "Data de emissão");
  g.wCampo(tcStr, "", "hora_emissao_recibo_provisorio", 1, 8, 1, HoraIPM(n.DataEmissaoRps),
           "Hora de emissão");
  g.wGrupo("/rps");
}

void TNFSeW_IPM::GerarNf() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  const TValores& v = n.Servico.Valores;
  g.wGrupo("nf");
  if (n.Status == srCancelado) {
    g.wCampo(tcStr, "", "situacao", 1, 1, 1, "C");
    g.wCampo(tcStr, "", "numero", 0, 9, 1, n.Numero);
  }
  g.wCampo(tcDe2, "", "valor_total", 1, 15, 1, v.ValorServicos, "Valor do Serviço");
  g.wCampo(tcDe2, "", "valor_desconto", 1, 15, 0, v.DescontoIncondicionado, "Valor do desconto");
  g.wCampo(tcDe2, "", "valor_ir", 1, 15, 0, v.ValorIr);
  g.wCampo(tcDe2, "", "valor_inss", 1, 15, 0, v.ValorInss);
  g.wCampo(tcDe2, "", "valor_contribuicao_social", 1, 15, 0, v.ValorCsll);
  g.wCampo(tcDe2, "", "valor_rps", 1, 15, 0, rtl::Currency());
  g.wCampo(tcDe2, "", "valor_pis", 1, 15, 0, v.ValorPis, "Valor do PIS");
  g.wCampo(tcDe2, "", "valor_cofins", 1, 15, 0, v.ValorCofins, "Valor do COFINS");
  g.wCampo(tcStr, "", "observacao", 1, 1000, 0, n.OutrasInformacoes, "Outras Informações");
  g.wGrupo("/nf");
}

void TNFSeW_IPM::GerarPrestador() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  g.wGrupo("prestador");
  g.wCampo(tcStr, "", "cpfcnpj", 11, 14, 1, rtl::OnlyNumber(n.Prestador.Cnpj), "CNPJ(MF)");
  g.wCampo(tcStr, "", "cidade", 1, 9, 1, n.PrestadorServico.Endereco.CodigoMunicipio);
  g.wGrupo("/prestador");
}

void TNFSeW_IPM::GerarTomador() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  const TDadosTomador& t = n.Tomador;
  const std::string estrangeiro = rtl::Trim(t.IdentificacaoTomador.DocTomadorEstrangeiro);
  const std::string documento = rtl::OnlyNumber(t.IdentificacaoTomador.CpfCnpj);
  const std::string tipo = rtl::Trim(t.IdentificacaoTomador.Tipo);
  g.wGrupo("tomador");
  if (n.Status != srCancelado)
    g.wCampo(tcStr, "", "endereco_informado", 1, 1, 0, t.Endereco.EnderecoInformado ? "S" : "N");
  if (!estrangeiro.empty()) {
    g.wCampo(tcStr, "", "identificador", 1, 20, 1, estrangeiro);
    g.wCampo(tcStr, "", "tipo", 1, 1, 1, "E");
    g.wCampo(tcStr, "", "estado", 1, 100, 1, t.Endereco.UF);
    g.wCampo(tcStr, "", "pais", 1, 100, 1, t.Endereco.xPais);
  } else if (!tipo.empty()) {
    g.wCampo(tcStr, "", "tipo", 1, 1, 1, tipo);
  } else {
    g.wCampo(tcStr, "", "tipo", 1, 1, 1, documento.size() == 14 ? "J" : "F");
  }
  g.wCampo(tcStr, "", "cpfcnpj", 1, 14, 1, documento, "CNPJ(MF)");
  g.wCampo(tcStr, "", "ie", 0, 16, 1, rtl::OnlyNumber(t.IdentificacaoTomador.InscricaoEstadual),
           "Inscrição Estadual");
  g.wCampo(tcStr, "", "nome_razao_social", 1, 100, 1, t.RazaoSocial, "Razão Social ou Nome");
  g.wCampo(tcStr, "", "sobrenome_nome_fantasia", 0, 100, 1, "");
  g.wCampo(tcStr, "", "logradouro", 1, 70, 0, t.Endereco.Endereco, "Logradouro");
  g.wCampo(tcStr, "", "email", 1, 100, 0, t.Contato.Email);
  g.wCampo(tcStr, "", "numero_residencia", 1, 8, 0, t.Endereco.Numero, "Número");
  g.wCampo(tcStr, "", "complemento", 0, 50, 0, t.Endereco.Complemento, "Complemento (Endereço)");
  g.wCampo(tcStr, "", "bairro", 0, 30, 0, t.Endereco.Bairro, "Bairro");
  g.wCampo(tcStr, "", "cidade", 1, 9, 0, t.Endereco.CodigoMunicipio);
  g.wCampo(tcStr, "", "cep", 1, 8, 0, rtl::OnlyNumber(t.Endereco.CEP));
  g.wCampo(tcStr, "", "ddd_fone_comercial", 0, 3, 0, t.Contato.DDD, "DDD");
  g.wCampo(tcStr, "", "fone_comercial", 0, 9, 0, t.Contato.Telefone);
  g.wGrupo("/tomador");
}

void TNFSeW_IPM::GerarItens() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  const TDadosServico& s = n.Servico;
  const std::string tributa =
      s.CodigoTributacaoMunicipio.empty()
          ? (std::to_string(s.MunicipioIncidencia) == n.PrestadorServico.Endereco.CodigoMunicipio ? "1" : "0")
          : s.CodigoTributacaoMunicipio;
  g.wGrupo("itens");
  for (int i = 0; i < s.ItemServico.Count(); ++i) {
    const TItemServicoCollectionItem& item = s.ItemServico.Items(i);
    g.wGrupo("lista");
    g.wCampo(tcStr, "", "tributa_municipio_prestador", 1, 1, 1, tributa);
    g.wCampo(tcStr, "", "codigo_local_prestacao_servico", 1, 9, 1, s.CodigoMunicipio);
    g.wCampo(tcStr, "", "unidade_codigo", 1, 9, 0, UnidadeToStr(item.TipoUnidade));
    g.wCampo(tcDe3, "", "unidade_quantidade", 1, 15, 0, item.Quantidade);
    g.wCampo(tcDe6, "", "unidade_valor_unitario", 1, 30, 0, item.ValorUnitario);
    g.wCampo(tcStr, "", "codigo_item_lista_servico", 1, 9, 1, rtl::OnlyNumber(item.ItemListaServico));
    g.wCampo(tcStr, "", "descritivo", 1, 1000, 1, item.Descricao.empty() ? s.Discriminacao : item.Descricao);
    g.wCampo(tcDe4, "", "aliquota_item_lista_servico", 1, 15, 1,
             item.Aliquota == 0 ? s.Valores.Aliquota : item.Aliquota);
    g.wCampo(tcStr, "", "situacao_tributaria", 1, 4, 1, NaturezaOperacaoToStr(n.NaturezaOperacao));
    g.wCampo(tcDe2, "", "valor_tributavel", 1, 15, 1, item.ValorServicos);
    g.wCampo(tcDe2, "", "valor_deducao", 1, 15, 0, item.ValorDeducoes);
    g.wCampo(tcDe4, "", "valor_issrf", 1, 15, 0,
             s.Valores.ValorIssRetido > rtl::Currency() ? item.ValorIss : rtl::Currency(),
             "Valor do Imposto sobre Serviço");
    g.wGrupo("/lista");
  }
  g.wGrupo("/itens");
}

void TNFSeW_IPM::GerarFormaPagamento() {
  dfe::TGerador& g = Gerador();
  const TCondicaoPagamento& c = NFSe->CondicaoPagamento;
  g.wGrupo("forma_pagamento");
  g.wCampo(tcStr, "", "tipo_pagamento", 1, 9, 1, TipoPagamentoIPM(c.Condicao));
  if (c.QtdParcela > 0) {
    g.wGrupo("parcelas");
    for (int i = 0; i < c.Parcelas.Count(); ++i) {
      const TParcelasCollectionItem& p = c.Parcelas.Items(i);
      g.wGrupo("parcela");
      g.wCampo(tcInt, "#55", "numero", 1, 3, 1, p.Parcela);
      g.wCampo(tcDatVcto, "#55", "data_vencimento", 10, 10, 1, p.DataVencimento);
      g.wCampo(tcDe2, "#55", "valor", 1, 18, 1, p.Valor);
      g.wGrupo("/parcela");
    }
    g.wGrupo("/parcelas");
  }
  g.wGrupo("/forma_pagamento");
}

}  // namespace nfse_legacy
