// The DANFE report base and the NF-e / NFC-e texts: the two-way link with the NF-e
// component, the refusals, the PDF folder, and the texts every layout prints.
#include "printing/base/danfe_report.h"

#include <gtest/gtest.h>

#include "fiscal/nfe/nfe_configuracoes.h"
#include "platform/rtl/files.h"
#include "printing/base/danfe_classes.h"
#include "printing/tests/notas_teste.h"

namespace {

using printing::TRUViNFeDANFCEClass;
using printing::TRUViNFeDANFEClass;

TEST(DANFeReport, LigacaoNosDoisSentidos) {
  nfe::TRUViNFe a, b;
  auto r = std::make_unique<TRUViNFeDANFEClass>();
  r->SetRUViNFe(&a);
  EXPECT_EQ(a.DANFEReport(), r.get());
  r->SetRUViNFe(&a);
  EXPECT_EQ(a.DANFEReport(), r.get());
  b.SetDANFE(r.get());
  EXPECT_EQ(r->RUViNFe(), &b);
  EXPECT_EQ(a.DANFEReport(), nullptr);
  // The report going away clears the component's link.
  r.reset();
  EXPECT_EQ(b.DANFEReport(), nullptr);
  // The component going away clears the report's.
  TRUViNFeDANFEClass outro;
  {
    nfe::TRUViNFe c;
    outro.SetRUViNFe(&c);
  }
  EXPECT_EQ(outro.RUViNFe(), nullptr);
}

TEST(DANFeReport, OperacoesRecusadasNomeiamAClasse) {
  TRUViNFeDANFEClass r;
  const struct {
    const char* operacao;
    std::function<void()> chamada;
  } casos[] = {
      {"ImprimirDANFE", [&] { r.ImprimirDANFE(nullptr); }},
      {"ImprimirDANFEResumidoPDF", [&] { r.ImprimirDANFEResumidoPDF(nullptr); }},
      {"ImprimirEVENTOPDF", [&] { r.ImprimirEVENTOPDF(nullptr); }},
      {"ImprimirINUTILIZACAO", [&] { r.ImprimirINUTILIZACAO(); }},
      {"ImprimirCupomVerde", [&] { r.ImprimirCupomVerde("qr", "msg", nullptr); }},
  };
  for (const auto& c : casos) {
    try {
      c.chamada();
      FAIL() << c.operacao;
    } catch (const nfe::ERUViNFeException& e) {
      EXPECT_EQ(std::string(e.what()), std::string(c.operacao) + " não implementado em: TRUViNFeDANFEClass");
    }
  }
  // The cancelled print goes through ImprimirDANFE and leaves Cancelada off.
  try {
    r.ImprimirDANFECancelado(nullptr);
    FAIL();
  } catch (const nfe::ERUViNFeException& e) {
    EXPECT_STREQ(e.what(), "ImprimirDANFE não implementado em: TRUViNFeDANFEClass");
  }
  EXPECT_FALSE(r.Cancelada);
}

TEST(DANFeReport, PastaDoPdfPorDocumento) {
  qvtest::TTempDir dir;
  nfe::TRUViNFe c;
  TRUViNFeDANFEClass r;
  r.SetRUViNFe(&c);
  r.SetPathPDF(dir.Path());
  r.UsaSeparadorPathPDF = true;
  EXPECT_EQ(r.PathPDF(), dir.Path() + "/");  // no notes: the plain folder
  nfe::TNFe n = printing::teste::NotaAutorizada(1);
  printing::teste::Carregar(c, n);
  c.Configuracoes().Arquivos().SetSepararPorCNPJ(true);
  c.Configuracoes().Arquivos().SetSepararPorModelo(true);
  const std::string pasta = r.PathPDF();
  EXPECT_EQ(pasta, dir.Path() + "/11222333000181/NFe/");
  EXPECT_TRUE(rtl::DirectoryExists(pasta));
}

TEST(DANFeReport, TextosDoItemEDaNota) {
  TRUViNFeDANFEClass r;
  nfe::TNFe n = printing::teste::NotaAutorizada(2);
  nfe::TDetCollectionItem& d = n.Det.Items(0);

  r.ImprimeCodigoEan = true;
  EXPECT_EQ(r.ManterCodigo("SEM GTIN", " P1 "), "P1");
  EXPECT_EQ(r.ManterCodigo("   ", "P1"), "P1");
  EXPECT_EQ(r.ManterCodigo(" 7891234567895 ", "P1"), "7891234567895");
  EXPECT_EQ(r.ManterQuantidades(2, 0), "2,00");
  EXPECT_EQ(r.ManterQuantidades(2, 24), "2,00\r\n24,00");
  EXPECT_EQ(r.ManterUnidades(" CX ", " UN "), "CX\r\nUN");
  EXPECT_EQ(r.TrataDocumento("12345678909"), " CPF: 123.456.789-09");
  EXPECT_EQ(r.TrataDocumento("11222333000181"), " CNPJ: 11.222.333/0001-81");
  EXPECT_EQ(r.TrataDocumento(""), "");
  r.ImprimeTotalLiquido = true;
  EXPECT_EQ(r.ManterVprod(1234.5, 34.5), "1.200,00");

  // Additional data: fiscal data, observations, processes.
  n.InfAdic.infAdFisco = "Fisco|";
  EXPECT_EQ(r.ManterInfAdFisco(n), "Fisco|");
  n.InfAdic.infAdFisco = "Fisco\r\n";
  EXPECT_EQ(r.ManterInfAdFisco(n), "Fisco");  // nothing else: no break appended
  n.InfAdic.infCpl = "complemento";
  EXPECT_EQ(r.ManterInfAdFisco(n), "Fisco|");
  for (const char* campo : {"A", "B", "C"}) {
    auto& o = n.InfAdic.obsCont.New();
    o.xCampo = campo;
    o.xTexto = std::string("t") + campo;
  }
  EXPECT_EQ(r.ManterInfContr(n), "A: tA|B: tB|C: tC| ");
  for (int i = 0; i < 2; ++i) {
    auto& p = n.InfAdic.procRef.New();
    p.nProc = "P" + std::to_string(i);
    p.indProc = i == 0 ? nfe::ipSEFAZ : nfe::ipJusticaFederal;
  }
  EXPECT_EQ(r.ManterProcreferenciado(n),
            "PROCESSO OU ATO CONCESSÓRIO Nº: P0 - ORIGEM: SEFAZ|"
            "PROCESSO OU ATO CONCESSÓRIO Nº: P1 - ORIGEM: JUSTIÇA FEDERAL| ");

  // Net value and discount of an item.
  d.Prod.vFrete = 10;
  d.Prod.vSeg = 5;
  d.Prod.vDesc = 3;
  d.Imposto.ICMS.vICMSDeson = 2;
  const double vProd = d.Prod.vProd.ToDouble();
  EXPECT_DOUBLE_EQ(r.CalcularValorLiquidoItem(n, 0, printing::TVLFrete), vProd + 15);
  EXPECT_DOUBLE_EQ(r.CalcularValorLiquidoItem(n, 0, printing::TVLDesconto), vProd - 3);
  r.ExibeICMSDesoneradoComoDesconto = true;
  EXPECT_DOUBLE_EQ(r.CalcularValorLiquidoItem(n, 0), vProd + 15 - 5);
  EXPECT_DOUBLE_EQ(r.CalcularValorDescontoItem(n, 0), 5);
  EXPECT_DOUBLE_EQ(r.CalcularValorLiquidoItem(n, 9), 0);
  EXPECT_EQ(r.ManterXProd(n, 9), "");

  d.Prod.xPed = "PED1";
  d.Prod.nItemPed = "3";
  r.ImprimeXPedNItemPed = true;
  r.QuebraLinhaEmDetalhamentos = false;
  EXPECT_EQ(r.ManterXPedNItemPed(n, 0), " - N.Pedido = PED1  N.Item = 3");
  d.infAdProd = "linha 1|linha 2";
  EXPECT_EQ(r.ManterXProd(n, 0), d.Prod.xProd + " - linha 1 - linha 2 - N.Pedido = PED1  N.Item = 3");
}

TEST(DANFeReport, DetalhamentosEspecificos) {
  TRUViNFeDANFEClass r;
  r.QuebraLinhaEmDetalhamentos = false;
  nfe::TNFe n = printing::teste::NotaAutorizada(1);
  nfe::TProd& p = n.Det.Items(0).Prod;
  r.DetVeiculos = printing::TDetVeiculos::Todos();
  EXPECT_EQ(r.ManterVeiculos(n, 0), "");  // no chassis, no vehicle text
  p.veicProd->chassi = "9BWZZZ377VT004251";
  r.DetVeiculos = {printing::dv_chassi, printing::dv_anoMod};
  p.veicProd->anoMod = 2024;
  EXPECT_EQ(r.ManterVeiculos(n, 0), " - CHASSI: 9BWZZZ377VT004251 - ANO DO MODELO: 2024 - ");

  auto& med = p.med.New();
  med.cProdANVISA = "1234567890123";
  med.vPMC = 12.5;
  EXPECT_EQ(r.ManterMedicamentos(n, 0), " - Registro ANVISA 1234567890123 - PMC: R$12,50 - ");

  p.comb->cProdANP = 320102001;
  p.comb->UFcons = "SP";
  p.comb->encerrante.nBico = 2;
  p.comb->encerrante.nTanque = 1;
  p.comb->encerrante.vEncIni = 1000.5;
  p.comb->encerrante.vEncFin = 1050.25;
  const std::string comb = r.ManterCombustivel(n, 0);
  EXPECT_EQ(comb.find("CIDE"), std::string::npos);  // no CIDE base
  EXPECT_EQ(comb.find("BOMBA"), std::string::npos);
  EXPECT_NE(comb.find("CÓD. PRODUTO ANP: 320102001 - UF DE CONSUMO: SP - ENCERRANTE - BICO: 2 - "
                      "TANQUE: 1 - NO INÍCIO: 1.000,500 - NO FINAL: 1.050,250 - "),
            std::string::npos)
      << comb;

  r.ImprimeDescPorPercentual = true;
  EXPECT_DOUBLE_EQ(r.ManterVDesc(5, 10, 2), 25);
  EXPECT_DOUBLE_EQ(r.ManterVDesc(0, 10, 2), 0);
  r.ImprimeDescAcrescItem = nfe::idaiComValor;
  EXPECT_FALSE(r.ManterColunaDesconto(0));
  EXPECT_TRUE(r.ManterColunaDesconto(0.01));

  r.SetTributosPercentual(nfe::ptValorNF);
  r.SetTributosPercentualPersonalizado(8);
  EXPECT_EQ(r.TributosPercentualPersonalizado(), 0);
  r.SetTributosPercentual(nfe::ptPersonalizado);
  r.SetTributosPercentualPersonalizado(8);
  EXPECT_EQ(r.ManterVTribPerc(10, 100, 200), 8);
}

TEST(DANFeReport, DocumentosReferenciadosEDadosAdicionais) {
  TRUViNFeDANFEClass r;
  r.QuebraLinhaEmDetalhamentos = false;
  nfe::TNFe n = printing::teste::NotaAutorizada(1);
  const std::string k55 = "35240511222333000181550010000012341123456789";
  const std::string k65 = "35240511222333000181650010000012341123456789";
  n.Ide.NFref.New().refNFe = k55;
  n.Ide.NFref.New().refNFe = k55;
  n.Ide.NFref.New().refCTe = k55;
  n.Ide.NFref.New().refNFe = k65;
  const std::string blocos = dfe::SepararChaveEmBlocos(k55);
  EXPECT_EQ(r.ManterDocreferenciados(n), "NFe Ref.:(" + blocos + "), (" + blocos + "), CTe Ref.:(" + blocos +
                                             "), NFCe Ref.:(" + dfe::SepararChaveEmBlocos(k65) + ") - ");

  r.ExibeCampoDePagamento = nfe::eipAdicionais;
  n.pag.Clear();
  n.pag.New().vPag = 10;
  auto& cartao = n.pag.New();
  cartao.tPag = nfe::fpCartaoCredito;
  cartao.vPag = 25.5;
  EXPECT_EQ(r.ManterPagamentos(n), "Pagamento(s): (Dinheiro R$10,00, Cartão de Crédito R$25,50) - ");

  n.Ide.tpEmis = dfe::teFSDA;
  n.Dest.ISUF = "123456789";
  const std::string dados = r.ManterInformacoesDadosAdicionais(n);
  EXPECT_EQ(dados.rfind("PROTOCOLO DE AUTORIZAÇÃO DE USO: 135240000012345 10/05/2024 10:31:05\r\n"
                        "INSCRIÇÃO SUFRAMA: 123456789\r\nPagamento(s): ",
                        0),
            0u)
      << dados;
  EXPECT_NE(dados.find("DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS\r\n"),
            std::string::npos);
  EXPECT_EQ(dados.find('|'), std::string::npos);

  n.Ide.tpEmis = dfe::teDPEC;
  EXPECT_EQ(r.ManterContingencia(n),
            "DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO "
            "BRASIL|DATA/HORA INÍCIO:  |MOTIVO CONTINGÊNCIA:  |");
}

TEST(DANFCeClass, PagamentoEItensEmUmaOuDuasLinhas) {
  TRUViNFeDANFCEClass r;
  nfe::TpagCollectionItem dinheiro;
  EXPECT_EQ(r.ManterDescricaoPagamentos(dinheiro), "Dinheiro  ");
  nfe::TpagCollectionItem cartao;
  cartao.tPag = nfe::fpCartaoCredito;
  cartao.tBand = nfe::bcVisa;
  cartao.cAut = "123";
  r.DescricaoPagamentos = {printing::icaTipo, printing::icaBandeira, printing::icaAutorizacao};
  EXPECT_EQ(r.ManterDescricaoPagamentos(cartao), "Cartão de Crédito Visa - Aut: 123");
  r.SetImprimeEmUmaLinha(true);
  r.SetImprimeEmDuasLinhas(true);
  EXPECT_FALSE(r.ImprimeEmUmaLinha());
  EXPECT_TRUE(r.ImprimeEmDuasLinhas());
}

}  // namespace
