// The NFC-e receipt in ESC/POS and its event, voiding, green and report printouts: the bytes
// the printer receives, read back by the published ESC/POS commands.
#include "printing/escpos/danfe_escpos.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfe/ws/inut.h"
#include "platform/posprinter/pos_printer.h"
#include "platform/posprinter/tests/escpos_decodificador.h"
#include "platform/rtl/files.h"
#include "platform/rtl/string_list.h"
#include "printing/tests/notas_teste.h"

namespace {

using printing::TRUViNFeDANFeESCPOS;
using qvtest::escpos::TDecodificado;

struct Recibo : ::testing::Test {
  qvtest::TTempDir dir;
  posprinter::TRUViPosPrinter impressora;
  nfe::TRUViNFe componente;
  TRUViNFeDANFeESCPOS danfe;
  nfe::TNFe nota = printing::teste::NFCeAutorizada();

  Recibo() {
    impressora.SetModelo(posprinter::ppEscPosEpson);
    impressora.SetPorta(dir.File("impressora.prn"));
    impressora.ControlePorta = true;  // the file is opened for each print
    danfe.SetPosPrinter(&impressora);
    danfe.SetRUViNFe(&componente);
    danfe.Sistema = "Sistema de Teste";
  }
  // What reached the printer since the last call.
  TDecodificado Impresso() {
    const std::string arquivo = dir.File("impressora.prn");
    std::string bytes = rtl::FileExists(arquivo) ? qvtest::ReadFile(arquivo) : "";
    rtl::DeleteFile(arquivo);
    return qvtest::escpos::Decodificar(bytes);
  }
  static std::string Linha(const TDecodificado& d, const std::string& inicio, int* modo = nullptr) {
    for (const auto& [texto, m] : d.Linhas())
      if (texto.rfind(inicio, 0) == 0) {
        if (modo != nullptr) *modo = m;
        return texto;
      }
    return "";
  }
};

TEST_F(Recibo, CupomCompleto) {
  danfe.ImprimirDANFE(&nota);
  const TDecodificado d = Impresso();
  EXPECT_EQ(d.Primeiro("pagina")->Args[0], 2);  // code page 850 selected
  EXPECT_EQ(d.Todos("qr_dados"), std::vector<std::string>{nota.infNFeSupl->qrCode});
  // The cut comes after everything printed.
  ASSERT_FALSE(d.Comandos.empty());
  std::size_t ultimo = d.Comandos.size() - 1;
  while (ultimo > 0 && d.Comandos[ultimo].Nome == "lf") --ultimo;
  EXPECT_EQ(d.Comandos[ultimo].Nome, "corte");
  const std::string texto = d.Texto();
  for (const char* esperado :
       {"Documento Auxiliar da Nota Fiscal de Consumidor", "CONSUMIDOR NÃO IDENTIFICADO",
        "PRODUTO DE TESTE 1", "Qtde. total de itens", "Cartão de Crédito Visa", "Troco R$",
        "Consulte pela Chave de Acesso em", "Protocolo de Autorização:", "Sistema de Teste",
        "CNPJ: 11.222.333/0001-81"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  EXPECT_NE(texto.find(dfe::ChaveSemPrefixo(nota.infNFe.ID)), std::string::npos);
  // No discount, surcharge or freight: the total is expanded and nothing is to pay apart.
  int modo = -1;
  const std::string total = Linha(d, "Valor total R$", &modo);
  ASSERT_FALSE(total.empty()) << texto;
  EXPECT_EQ(modo & 0x20, 0x20);
  EXPECT_EQ(static_cast<int>(rtl::UTF8Length(total)), impressora.ColunasFonteCondensada() / 2);
  EXPECT_EQ(texto.find("Valor a Pagar R$"), std::string::npos);
  // The header of the items spans the condensed line.
  EXPECT_EQ(rtl::UTF8Length(Linha(d, "#")), impressora.ColunasFonteCondensada());
}

TEST_F(Recibo, DescontoEFreteNaNotaENoItem) {
  nfe::TDetCollectionItem& item = nota.Det.Items(0);
  item.Prod.vDesc = 1;
  item.Prod.vFrete = 2;
  nota.Total.ICMSTot.vDesc = 1;
  nota.Total.ICMSTot.vFrete = 2;
  danfe.ImprimirDANFE(&nota);
  const TDecodificado d = Impresso();
  int modo = -1;
  EXPECT_FALSE(Linha(d, "Valor a Pagar R$", &modo).empty());
  EXPECT_EQ(modo & 0x20, 0x20);
  ASSERT_FALSE(Linha(d, "Valor total R$", &modo).empty());
  EXPECT_EQ(modo & 0x20, 0);
  // The net value of the item printed once, on the freight line.
  const std::string desconto = Linha(d, "Desconto ");
  const std::string frete = Linha(d, "Frete ");
  EXPECT_NE(desconto.find("-1,00"), std::string::npos);
  EXPECT_EQ(desconto.find("13,90"), std::string::npos);
  EXPECT_NE(frete.find("13,90"), std::string::npos) << frete;
}

TEST_F(Recibo, ResumoSemItensEVerdeComUmaVia) {
  danfe.ImprimirDANFEResumido(&nota);
  const std::string texto = Impresso().Texto();
  EXPECT_EQ(texto.find("PRODUTO DE TESTE"), std::string::npos);
  EXPECT_EQ(texto.find("#"), std::string::npos);
  EXPECT_NE(texto.find("Qtde. total de itens"), std::string::npos);
  EXPECT_TRUE(danfe.ImprimeItens);

  danfe.SetNumCopias(3);
  danfe.ImprimirCupomVerde("https://qr.verde/x", "Obrigado pela preferência", &nota);
  const TDecodificado verde = Impresso();
  EXPECT_EQ(verde.Conta("qr_imprime"), 1);
  EXPECT_EQ(verde.Todos("qr_dados"), std::vector<std::string>{"https://qr.verde/x"});
  EXPECT_EQ(verde.Conta("modo_pagina"), 1);
  EXPECT_NE(verde.Texto().find("Obrigado pela preferência"), std::string::npos);

  danfe.ImprimirDANFE(&nota);
  EXPECT_EQ(Impresso().Conta("qr_imprime"), 3);
}

TEST_F(Recibo, LadoALadoEmModoPaginaSoQuandoCabe) {
  danfe.ImprimeQRCodeLateral = true;
  danfe.ImprimeLogoLateral = true;
  danfe.ImprimirDANFE(&nota);
  TDecodificado d = Impresso();
  EXPECT_EQ(d.Conta("modo_pagina"), 2);
  EXPECT_EQ(d.Conta("imprime_pagina"), 2);
  ASSERT_NE(d.Primeiro("area"), nullptr);
  EXPECT_EQ(d.Primeiro("area")->Args[2], 270);

  danfe.SuportaCondensado = false;
  danfe.ImprimirDANFE(&nota);
  d = Impresso();
  EXPECT_EQ(d.Conta("modo_pagina"), 0);
  EXPECT_EQ(d.Conta("logo"), 1);  // no bitmap: the logo stored in the printer
  EXPECT_EQ(rtl::UTF8Length(Linha(d, "#")), impressora.ColunasFonteNormal());
}

TEST_F(Recibo, HomologacaoEmContingenciaAvisaDuasVezes) {
  nota.Ide.tpAmb = dfe::taHomologacao;
  nota.Ide.tpEmis = dfe::teOffLine;
  nota.procNFe = nfe::TProcDFe();
  danfe.ImprimirDANFE(&nota);
  const std::string texto = Impresso().Texto();
  std::size_t n = 0;
  for (std::size_t at = texto.find("EMITIDA EM CONTINGÊNCIA"); at != std::string::npos;
       at = texto.find("EMITIDA EM CONTINGÊNCIA", at + 1))
    ++n;
  EXPECT_EQ(n, 2u) << texto;
  EXPECT_NE(texto.find("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"), std::string::npos);
  EXPECT_NE(texto.find("== Pendente de autorização =="), std::string::npos) << texto;
  EXPECT_NE(texto.find("Via Empresa"), std::string::npos);
}

TEST_F(Recibo, CancelamentoCartaDeCorrecaoEInutilizacao) {
  printing::teste::Carregar(componente, nota);
  printing::teste::Evento(componente, nota);
  componente.ImprimirEvento();  // the component's request reaches the receipt engine
  std::string texto = Impresso().Texto();
  EXPECT_NE(texto.find("EVENTO"), std::string::npos);
  EXPECT_NE(texto.find("Evento:    110111"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Orgão:     35"), std::string::npos);  // cOrgao 0: the key's state
  EXPECT_NE(texto.find("JUSTIFICATIVA"), std::string::npos);
  EXPECT_NE(texto.find("Cancelamento por erro de digitacao do pedido"), std::string::npos);
  EXPECT_NE(texto.find("Consulta via leitor de QR Code"), std::string::npos);

  componente.EventoNFe().Evento().Clear();
  auto& cce = printing::teste::Evento(componente, nota, dfe::teCCe);
  cce.InfEvento.detEvento.xCorrecao = "Corrigir o endereço de entrega";
  danfe.ImprimirDANFECancelado(&nota);
  texto = Impresso().Texto();
  EXPECT_NE(texto.find("CORREÇÃO"), std::string::npos);
  EXPECT_EQ(texto.find("JUSTIFICATIVA"), std::string::npos);

  componente.NotasFiscais().Clear();
  nfe::TRetInutNFe& r = componente.InutNFe().RetInutNFe;
  r.cUF = 35;
  r.ano = 24;
  r.Modelo = 65;
  r.Serie = 1;
  r.nNFIni = 10;
  r.nNFFin = 12;
  r.cStat = 102;
  r.xMotivo = "Inutilizacao de numero homologado";
  r.xJust = "Falha na sequência de numeração";
  componente.ImprimirInutilizacao();
  texto = Impresso().Texto();
  EXPECT_NE(texto.find("NUM. INUTILIZADA: 10 a 12"), std::string::npos) << texto;
  EXPECT_NE(texto.find("STATUS:           102 - Inutilizacao de numero homologado"), std::string::npos);
  EXPECT_NE(texto.find("Falha na sequência de numeração"), std::string::npos);
  EXPECT_EQ(texto.find("CNPJ:"), std::string::npos);  // no note, no issuer
}

TEST_F(Recibo, RelatorioLivre) {
  rtl::TStringList linhas;
  linhas.Add("Fechamento de caixa");
  linhas.Add("Total: R$ 1.234,50");
  danfe.ImprimirRelatorio(linhas, 2, false, false);
  const TDecodificado d = Impresso();
  EXPECT_EQ(d.Conta("inicializar"), 2 * 2);  // each copy resets, then the report's own </zera>
  EXPECT_EQ(d.Conta("corte"), 0);
  EXPECT_EQ(d.Conta("logo"), 0);
  EXPECT_NE(d.Texto().find("Fechamento de caixa\nTotal: R$ 1.234,50\n"), std::string::npos);
}

TEST_F(Recibo, Recusas) {
  try {
    danfe.ImprimirDANFEPDF(&nota);
    FAIL();
  } catch (const nfe::ERUViNFeException& e) {
    EXPECT_STREQ(e.what(), "ImprimirDANFEPDF não implementado em: TRUViNFeDANFeESCPOS");
  }
  TRUViNFeDANFeESCPOS solto;
  try {
    solto.ImprimirDANFE(&nota);
    FAIL();
  } catch (const nfe::ERUViNFeException& e) {
    EXPECT_STREQ(e.what(), "Componente PosPrinter não associado");
  }
  solto.SetPosPrinter(&impressora);
  try {
    solto.ImprimirDANFE(nullptr);
    FAIL();
  } catch (const nfe::ERUViNFeException& e) {
    EXPECT_STREQ(e.what(), "Componente RUViNFe não atribuído");
  }
  try {
    danfe.ImprimirDANFECancelado(nullptr);
    FAIL();
  } catch (const nfe::ERUViNFeException& e) {
    EXPECT_STREQ(e.what(), "XML da NFe não informado, obrigatório para o modelo ESCPOS");
  }
  EXPECT_TRUE(Impresso().Comandos.empty());
}

}  // namespace
