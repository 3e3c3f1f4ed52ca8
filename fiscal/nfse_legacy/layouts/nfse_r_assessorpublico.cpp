// The RPS reader of the AssessorPublico layout (family loAssessorPublico): the note document
// "NOTA" with its "RPS" element, flat fields and a list of services. A reading replaces the
// services and the other retentions: reading the same text twice gives the same note.
#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/layouts/nfse_r.h"
#include "fiscal/nfse_legacy/layouts/nfse_r_internal.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

using namespace leitura;

bool TNFSeR::LerRPS_AssessorPublico() {
  dfe::TLeitor& l = Leitor();
  TNFSe& n = *NFSe;
  Extrai(l, 1, "NOTA");
  n.Link = Texto(l, "LINK");
  n.NumeroLote = Texto(l, "LOTE");
  n.Numero = Texto(l, "COD");
  n.IdentificacaoRps.Numero = Texto(l, "RPS");
  n.IdentificacaoRps.Serie = Texto(l, "SEQUENCIA");
  n.Competencia = Texto(l, "MESCOMP") + "/" + Texto(l, "ANOCOMP");
  n.CodigoVerificacao = Texto(l, "RPS");
  n.DataEmissao =
      ConverterComFormato(Texto(l, "DATA") + " " + Texto(l, "HORA"), "DD/MM/YYYY hh:nn:ss");
  n.Servico.Discriminacao = Texto(l, "OBSSERVICO");
  const std::string retido = Texto(l, "RETIDO");
  TValores& v = n.Servico.Valores;
  if (retido == "N") v.IssRetido = stNormal;
  if (retido == "S") v.IssRetido = stRetencao;
  n.Servico.ItemListaServico = Texto(l, "ATIVCOD");
  n.Servico.xItemListaServico = Texto(l, "ATIVDESC");
  v.BaseCalculo = Moeda(l, "BASECALC");
  v.ValorServicos = Moeda(l, "VALORTOTALSERVICOS");
  v.ValorIss = Moeda(l, "IMPOSTO");
  v.ValorDeducoes = Moeda(l, "DEDUCAO");
  v.valorOutrasRetencoes = Moeda(l, "RETENCAO");
  v.ValorPis = Moeda(l, "PIS");
  v.ValorCofins = Moeda(l, "COFINS");
  v.ValorInss = Moeda(l, "INSS");
  v.ValorIr = Moeda(l, "IR");
  v.ValorCsll = Moeda(l, "CSLL");
  v.OutrasRetencoes = rtl::Currency();
  for (const char* tributo : {"ICMS", "IOF", "CIDE", "OUTROSTRIBUTOS", "OUTRASRETENCOES", "IPI"})
    v.OutrasRetencoes += Moeda(l, tributo);
  v.Aliquota = Decimal(l, "ALIQUOTA", dfe::tcDe4);
  n.Servico.CodigoMunicipio = Texto(l, "TOMMUNICIPIOCOD");
  n.Servico.MunicipioIncidencia = Inteiro(l, "TOMMUNICIPIOCOD");

  TDadosPrestador& p = n.PrestadorServico;
  n.Prestador.InscricaoMunicipal = Texto(l, "PRESTCODMOBILIARIO");
  p.IdentificacaoPrestador.InscricaoMunicipal = n.Prestador.InscricaoMunicipal;
  n.Prestador.Cnpj = Texto(l, "PRESTCPFCNPJ");
  p.IdentificacaoPrestador.Cnpj = n.Prestador.Cnpj;
  p.RazaoSocial = Texto(l, "PRESTNOMERAZAO");
  p.NomeFantasia = p.RazaoSocial;
  p.Endereco.Endereco = Texto(l, "PRESTPREFIXODESC") + " " + Texto(l, "PRESTLOGDESC") + ", " +
                        Texto(l, "PRESTNUMERO");
  p.Endereco.Bairro = Texto(l, "PRESTBAIRRODESC");
  p.Endereco.CodigoMunicipio = Texto(l, "PRESTMUNICIPIOCOD");
  p.Endereco.xMunicipio = Texto(l, "PRESTMUNICIPIODESC");
  p.Endereco.UF = Texto(l, "PRESTMUNICIPIOUF");
  p.Endereco.CEP = Texto(l, "PRESTCEP");
  n.OptanteSimplesNacional = Texto(l, "PRESTSUPERSIMP") == "S" ? snSim : snNao;

  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = Texto(l, "TOMCPFCNPJ");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(l, "TOMINSCRICAOMUN");
  t.RazaoSocial = Texto(l, "TOMNOMERAZAO");
  t.Endereco.Endereco = Texto(l, "TOMLOGDESC");
  t.Endereco.Numero = Texto(l, "TOMNUMERO");
  t.Endereco.Complemento.clear();
  t.Endereco.Bairro = Texto(l, "TOMBAIRRODESC");
  t.Endereco.CodigoMunicipio = Texto(l, "TOMMUNICIPIOCOD");
  t.Endereco.UF = Texto(l, "TOMMUNICIPIOUF");
  t.Endereco.CEP = Texto(l, "TOMCEP");
  t.Contato.Telefone.clear();
  t.Contato.Email.clear();

  if (Extrai(l, 1, "SERVICOS")) {
    TItemServicoCollection& itens = n.Servico.ItemServico;
    itens.Clear();
    for (int k = 1; Extrai(l, 1, "SERVICO", k); ++k) {
      TItemServicoCollectionItem& item = itens.New();
      item.Codigo = Texto(l, "CODIGO");
      item.Descricao = Texto(l, "DESCRICAO");
      item.Quantidade = Moeda(l, "QUANTIDADE", dfe::tcDe4);
      item.ValorUnitario = Moeda(l, "VALOR");
      item.ValorTotal = item.ValorUnitario * item.Quantidade;
      item.DescontoIncondicionado = Moeda(l, "DESCONTO");
      item.Tributavel = snSim;
    }
  }
  v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado +
                                          v.DescontoIncondicionado + v.ValorIssRetido);
  return true;
}

}  // namespace nfse_legacy
