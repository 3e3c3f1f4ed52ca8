// Banco ABC Brasil: the worked example of its own number, the CNAB 400 fields its rules switch
// (fine, protest days, especie, message source, NF-e records), its return's issuer check and the
// occurrence tables that read otherwise in CNAB 240 and CNAB 400. Banco Industrial do Brasil on
// the same records: the barcode's carteira, the printed own number that takes only carteiras 121
// and 110, what its CNAB 400 writes otherwise, and the motive lookups it shares with Banco
// Original. The golden files and returns are in cnab_test.cpp and bancos_golden_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/boleto.h"
#include "boleto/cnab.h"
#include "boleto/bancos/tests/linhas_remessa.h"
#include "boleto/tests/mensagem_erro.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace boleto {
namespace {

using testes::Mensagem;

// An ABC issuer (or one of Banco Industrial do Brasil) with one title of own number 123, due
// 20/06/2024.
TRUViTitulo& TituloABC(TRUViBoleto& b, TRUViTipoCobranca tipo = cobBancoABCBrasil, const std::string& carteira = "110") {
  b.Banco().SetTipoCobranca(tipo);
  b.DataGeracao = rtl::EncodeDateTime(2024, 6, 12, 9, 30, 0, 0);
  TRUViCedente& c = b.Cedente();
  c.NomeCedente = "Distribuidora Exemplo Ltda";
  c.SetCNPJCPF("11.222.333/0001-81");
  c.SetAgencia("0001");
  c.AgenciaDigito = "5";
  c.SetConta("1234567");
  c.ContaDigito = "8";
  c.CodigoCedente = "4567";
  c.CodigoTransmissao = "00010004567";
  c.Operacao = "1234567";
  TRUViTitulo& t = b.CriarTituloNaLista();
  t.SetCarteira(carteira);
  t.SetNossoNumero("123");
  t.NumeroDocumento = "1001";
  t.EspecieDoc = "DM";
  t.SetVencimento(rtl::EncodeDate(2024, 6, 20));
  t.SetValorDocumento(rtl::Currency(150));
  t.Sacado.Pessoa = pFisica;
  t.Sacado.CNPJCPF = "123.456.789-09";
  t.Sacado.NomeSacado = "José da Silva";
  return t;
}

std::vector<std::string> RemessaABC(TRUViBoleto& b, const qvtest::TTempDir& dir) {
  return testes::LinhasRemessa(b, dir, 1);
}
std::string ColABC(const std::string& linha, int a, int b) { return testes::Colunas(linha, a, b); }

TEST(ABC, DigitoDoNossoNumeroETabelasDosDoisLeiautes) {
  TRUViBoleto b;
  TRUViTitulo& t = TituloABC(b);
  // 0001 110 0000000123, weights 2, 1 from the right: sum 14, digit 6.
  EXPECT_EQ(b.Banco().CalcularDigitoVerificador(t), "6");
  t.SetNossoNumero("121");  // sum 10: digit 0, never 10
  EXPECT_EQ(b.Banco().CalcularDigitoVerificador(t), "0");

  TRUViBanco& banco = b.Banco();
  b.LayoutRemessa = c240;
  EXPECT_EQ(banco.CodOcorrenciaToTipo(24), toRetornoRetiradoDeCartorio);
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoRetiradoDeCartorio), "24-Retirada de Cartório e Manutenção em Carteira");
  EXPECT_EQ(banco.CodOcorrenciaToTipo(37), toRetornoTituloDDARecusadoCIP);
  b.LayoutRemessa = c400;
  EXPECT_EQ(banco.CodOcorrenciaToTipo(24), toRetornoCustasCartorio);
  EXPECT_EQ(banco.TipoOcorrenciaToCod(toRetornoCustasCartorio), "24");
  EXPECT_EQ(banco.CodOcorrenciaToTipo(37), toRetornoOutrasOcorrencias);
  // Code 22 reads as a type CNAB 400 has no code for: empty code, text and a plain motive, no error.
  const TRUViTipoOcorrencia retirado = banco.CodOcorrenciaToTipo(22);
  EXPECT_EQ(retirado, toRetornoRetiradoDeCartorio);
  EXPECT_EQ(banco.TipoOcorrenciaToCod(retirado), "");
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(retirado), "");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(retirado, std::string("01")), "01 - Outros Motivos");
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), "");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, std::string(" 1")), "");
}

TEST(ABC400, MultaProtestoEspecieMensagemENotas) {
  TRUViBoleto b;
  TRUViTitulo& t = TituloABC(b);
  t.PercentualMulta = 3.5;  // an amount: R$ 3,50
  t.MultaValorFixo = true;
  t.Informativo.Add("");
  t.Mensagem.Add("Mensagem que o informativo substitui");
  for (int i = 0; i < 4; ++i) {
    TRUViDadosNFe& n = t.ListaDadosNFe.New();
    n.NumNFe = std::to_string(100 + i);
    n.ValorNFe = rtl::Currency(10);
    n.EmissaoNFe = rtl::EncodeDate(2024, 6, 10);
    n.ChaveNFe = std::string(43, '3') + std::to_string(i);
  }
  qvtest::TTempDir dir;
  std::vector<std::string> l = RemessaABC(b, dir);
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(ColABC(l[1], 90, 105), "1" "0000000000350" "01");
  EXPECT_EQ(ColABC(l[1], 157, 158), "10");  // no protest
  // An Informativo of one empty line still replaces Mensagem.
  EXPECT_EQ(l[2], "20" + std::string(392, ' ') + "000003");
  EXPECT_EQ(ColABC(l[3], 1, 16), "4100            ");
  EXPECT_EQ(ColABC(l[4], 82, 241), std::string(15, ' ') + std::string(65, '0') + std::string(15, ' ') + std::string(65, '0'));
  EXPECT_EQ(ColABC(l[4], 1, 4), "4103");
  EXPECT_EQ(ColABC(l[4], 395, 400), "000005");

  const struct {
    int Dias;
    const char* Escrito;  // nullptr: refused
  } kProtestos[] = {{5, "05"}, {99, "99"}, {100, nullptr}, {120, nullptr}};
  for (const auto& p : kProtestos) {
    SCOPED_TRACE(p.Dias);
    TRUViBoleto outro;
    TRUViTitulo& titulo = TituloABC(outro);
    titulo.DiasDeProtesto = p.Dias;
    if (p.Escrito) {
      EXPECT_EQ(ColABC(RemessaABC(outro, dir)[1], 392, 393), p.Escrito);
    } else {
      const std::string erro = Mensagem<ERUViBoleto>([&] { RemessaABC(outro, dir); });
      EXPECT_NE(erro.find(std::to_string(p.Dias) + " dias de DiasDeProtesto"), std::string::npos) << erro;
    }
  }

  t.EspecieDoc = "DMI";
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { RemessaABC(b, dir); }).find("Espécie do título"), std::string::npos);
  t.EspecieDoc = "D";
  EXPECT_EQ(ColABC(RemessaABC(b, dir)[1], 148, 149), " D");
}

TEST(ABC400, RetornoDeOutroCodigoDeCedente) {
  std::string h(400, ' '), d(400, ' ');
  h.replace(0, 9, "02RETORNO");
  h.replace(76, 3, "246");
  d.replace(0, 1, "1");
  d.replace(17, 4, "9999");
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("r.ret"), h + "\r\n" + d + "\r\n9" + std::string(399, ' ') + "\r\n");
  TRUViBoleto b;
  TituloABC(b);
  b.NomeArqRetorno = dir.File("r.ret");
  EXPECT_EQ(Mensagem([&] { b.LerRetorno(); }),
            "O Código de cedente do arquivo 9999                 não é o mesmo do componente 4567.");
  EXPECT_EQ(b.ListadeBoletos().Count(), 0);
}

TEST(ABC240, SegmentosNumeradosETotais) {
  TRUViBoleto b;
  b.LayoutRemessa = c240;
  TRUViTitulo& t1 = TituloABC(b);
  t1.DataProtesto = t1.Vencimento();  // on the due date: no protest, whatever the instruction
  t1.Instrucao1 = "1";
  b.Cedente().Convenio = "123456";
  b.Cedente().Modalidade = "1";
  b.Cedente().TipoCarteira = tctSimples;
  t1.PercentualMulta = 2;
  TRUViTitulo& t2 = b.CriarTituloNaLista();
  t2.SetCarteira("110");
  t2.SetNossoNumero("124");
  t2.SetVencimento(rtl::EncodeDate(2024, 6, 30));
  t2.SetValorDocumento(rtl::Currency(89.9));
  t2.Sacado.NomeSacado = "Maria";
  t2.DataProtesto = rtl::EncodeDate(2024, 7, 10);
  t2.PercentualMulta = 3.5;  // an amount: R$ 3,50
  t2.MultaValorFixo = true;
  qvtest::TTempDir dir;
  const std::vector<std::string> l = RemessaABC(b, dir);
  ASSERT_EQ(l.size(), 12u);
  const char kSegmentos[] = "PQRSPQRS";
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const std::string& linha = l[static_cast<std::size_t>(i + 2)];
    EXPECT_EQ(linha.size(), 240u);
    EXPECT_EQ(ColABC(linha, 9, 14), rtl::IntToStrZero(i + 1, 5) + kSegmentos[i]);
  }
  EXPECT_EQ(ColABC(l[2], 221, 223), "300");
  EXPECT_EQ(t1.Instrucao1, "3");
  EXPECT_EQ(ColABC(l[6], 221, 223), "110");  // ten days after the due date
  EXPECT_EQ(ColABC(l[9], 21, 160), std::string(140, ' '));  // no message lines: an S segment all the same
  EXPECT_EQ(ColABC(l[10], 8, 8), "5");
  EXPECT_EQ(ColABC(l[10], 18, 46), "000010" "000002" "00000000000023990");
  EXPECT_EQ(ColABC(l[11], 18, 29), "000001" "000012");
  EXPECT_EQ(ColABC(l[4], 66, 66) + ColABC(l[4], 75, 89), "2" "000000000020000");
  EXPECT_EQ(ColABC(l[8], 66, 66) + ColABC(l[8], 75, 89), "1" "000000000000350");
  // Registered collection is written for the file only; the issuer's settings stay as they were.
  EXPECT_EQ(ColABC(l[2], 59, 61), "122");
  EXPECT_EQ(b.Cedente().TipoCarteira, tctSimples);

  t2.DataProtesto = rtl::EncodeDate(2024, 10, 28);  // 120 days do not fit the two digits
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { RemessaABC(b, dir); }).find("120 dias de DataProtesto"), std::string::npos);
  t2.DataProtesto = rtl::EncodeDate(2024, 7, 10);
  t2.Instrucao1 = "5";
  EXPECT_EQ(Mensagem([&] { RemessaABC(b, dir); }), "Código de protesto informado incorretamente!");
  t2.Instrucao1 = "";
  t2.Instrucao2 = "4";
  EXPECT_EQ(Mensagem([&] { RemessaABC(b, dir); }), "Código de Baixa/Devolução informado incorretamente!");
}

TEST(ABC240, RetornoDeOutroDocumentoERecusaDaCIP) {
  std::string h(240, ' '), lote(240, ' '), t(240, ' ');
  h.replace(0, 3, "246");
  h.replace(17, 15, "211222333000181");
  h.replace(142, 1, "2");
  lote.replace(0, 8, "24600011");
  t.replace(0, 8, "24600013");
  t.replace(13, 4, "T 37");
  t.replace(46, 10, "0000000123");
  t.replace(213, 10, "A1B2C3D4E5");
  const std::string bytes = h + "\r\n" + lote + "\r\n" + t + "\r\n24600015" + std::string(232, ' ') + "\r\n24699999" +
                            std::string(232, ' ') + "\r\n";
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("r.ret"), bytes);
  TRUViBoleto b;
  b.LayoutRemessa = c240;
  TituloABC(b);
  b.Cedente().SetCNPJCPF("12.345.678/0001-95");
  b.NomeArqRetorno = dir.File("r.ret");
  EXPECT_EQ(Mensagem([&] { b.LerRetorno(); }), "CNPJ\\CPF do arquivo inválido");

  b.Cedente().SetCNPJCPF("11.222.333/0001-81");
  b.LerRetorno();
  ASSERT_EQ(b.ListadeBoletos().Count(), 1);
  const TRUViTitulo& lido = b.ListadeBoletos()[0];
  EXPECT_EQ(lido.OcorrenciaOriginal.Tipo, toRetornoTituloDDARecusadoCIP);
  ASSERT_EQ(lido.MotivoRejeicaoComando.Count(), 1);
  EXPECT_EQ(lido.MotivoRejeicaoComando[0], "A1B2C3D4");
  EXPECT_EQ(lido.DescricaoMotivoRejeicaoComando[0], "A1B2C3D4");
}

// --- Banco Industrial do Brasil, on ABC's records ---------------------------------------

TEST(Industrial, CarteiraDoCodigoDeBarrasENossoNumeroImpresso) {
  const struct {
    const char* Carteira;
    const char* CampoLivre;  // the barcode's positions 20-44
  } kCasos[] = {
      {"4", "0001004123456700000001231"},  // a number is held in three digits, and kept
      {"6", "0001006123456700000001236"},
      {"D", "0001110123456700000001235"},  // the digit weighs "D" as 20
      {"121", "0001121123456700000001233"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.Carteira);
    TRUViBoleto b;
    TRUViTitulo& t = TituloABC(b, cobBancoIndustrialBrasil, c.Carteira);
    EXPECT_EQ(b.Banco().MontarCodigoBarras(t).substr(19), c.CampoLivre);
  }
  TRUViBoleto b;
  TRUViTitulo& t = TituloABC(b, cobBancoIndustrialBrasil, "4");
  EXPECT_EQ(t.Carteira(), "004");
  EXPECT_EQ(Mensagem([&] { b.Banco().MontarCampoNossoNumero(t); }), "Carteira Inválida.\r\nUtilize \"121 ou 110\"");
  t.SetCarteira("121");
  EXPECT_EQ(b.Banco().MontarCampoNossoNumero(t), "00015/121/0000000123-3");
  EXPECT_EQ(b.Banco().LocalPagamento(), "Pagavel em qualquer banco até o vencimento.");
}

TEST(Industrial400, CodigoDoCedenteSemMensagemEMultaFixaEmCentavos) {
  TRUViBoleto b;
  TRUViTitulo& t = TituloABC(b, cobBancoIndustrialBrasil, "110");
  t.Mensagem.Add("Não receber após 30 dias");
  t.Informativo.Add("Referente ao pedido 1");
  t.PercentualMulta = 3.5;
  t.MultaValorFixo = true;
  t.Sacado.NomeSacado = "José\r\nda Silva";
  qvtest::TTempDir dir;
  const std::vector<std::string> l = RemessaABC(b, dir);
  ASSERT_EQ(l.size(), 3u);  // no message record
  for (const std::string& linha : l) EXPECT_EQ(linha.size(), 400u);
  EXPECT_EQ(ColABC(l[0], 27, 46), "4567                ");
  EXPECT_EQ(ColABC(l[0], 77, 94), "604BCO INDUSTRIAL ");
  EXPECT_EQ(ColABC(l[1], 18, 37), "4567                ");
  EXPECT_EQ(ColABC(l[1], 90, 105), "1" "0000000000350" "01");
  EXPECT_EQ(ColABC(l[1], 108, 110), "401");
  EXPECT_EQ(ColABC(l[1], 140, 142), "604");
  EXPECT_EQ(ColABC(l[1], 235, 250), "JOSE  DA SILVA  ");
  EXPECT_EQ(l[2], "9" + std::string(393, ' ') + "000003");
}

TEST(Industrial, MotivosPorTipoELetrasExatas) {
  TRUViBoleto b;
  TituloABC(b, cobBancoIndustrialBrasil, "110");
  TRUViBanco& banco = b.Banco();
  EXPECT_EQ(banco.CodOcorrenciaToTipo(4), toTipoOcorrenciaNenhum);
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toTipoOcorrenciaNenhum), "Outras ocorrências");
  EXPECT_EQ(banco.TipoOcorrenciaToCod(toRetornoLiquidado), "");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoInstrucaoRejeitada, std::string("cb")), "cb - Outros motivos");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, std::string("36")),
            "36 - Valor de permanência (mora) não numérico ");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, std::string("05")), "");
}

TEST(Industrial, Cnab240DaBaseERetornoDeOutroBanco) {
  TRUViBoleto b;
  TituloABC(b, cobBancoIndustrialBrasil, "110");
  b.LayoutRemessa = c240;
  qvtest::TTempDir dir;
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { RemessaABC(b, dir); }).find("não disponível"), std::string::npos);

  b.LayoutRemessa = c400;
  std::string h(400, ' ');
  h.replace(0, 9, "02RETORNO");
  h.replace(76, 3, "246");
  const TLinhasRetorno r(h + "\r\n1" + std::string(399, ' ') + "\r\n9" + std::string(399, ' '));
  b.NomeArqRetorno = "r.ret";
  EXPECT_EQ(Mensagem([&] { b.Banco().Layout().LerRetorno400(r); }), "r.retnão é um arquivo de retorno do BCO INDUSTRIAL");
}

// --- Banco Original, on ABC's digit and records --------------------------------------------

TEST(Original, CodigoDeBarrasSemNossoNumeroECampoLivreQueNaoCabe) {
  TRUViBoleto b;
  TRUViTitulo& t = TituloABC(b, cobBancoOriginal, "121");
  b.Cedente().Operacao = "4567";  // zero-filled to its seven digits
  EXPECT_EQ(b.Banco().MontarCodigoBarras(t).substr(19), "0001121000456700000001233");
  b.Cedente().Operacao = "12345678";
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { b.Banco().MontarCodigoBarras(t); }).find("\"12345678\" não cabe"),
            std::string::npos);
  t.SetNossoNumero("0000000000");
  EXPECT_EQ(Mensagem([&] { b.Banco().MontarCodigoBarras(t); }), "Banco ORIGINAL:: Nosso Número não Informado");
}

TEST(Original400, SoEntradasMultaEspecieEMensagemDoInformativo) {
  TRUViBoleto b;
  TRUViTitulo& t = TituloABC(b, cobBancoOriginal, "121");
  t.MultaValorFixo = true;  // without an amount: code 1 alone
  t.EspecieDoc = "DMI";
  t.Mensagem.Add("Só na mensagem");
  qvtest::TTempDir dir;
  std::vector<std::string> l = RemessaABC(b, dir);
  ASSERT_EQ(l.size(), 3u);  // no message record
  EXPECT_EQ(ColABC(l[1], 90, 105), "1" "0000000000000" "00");
  EXPECT_EQ(ColABC(l[1], 148, 149), "99");
  t.Informativo.Add("Pedido 1");
  t.PercentualMulta = 2;  // R$ 2,00 of R$ 150,00
  l = RemessaABC(b, dir);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(ColABC(l[1], 90, 105), "2" "0000000000133" "01");
  EXPECT_EQ(ColABC(l[2], 1, 12), "20PEDIDO 1  ");
  t.OcorrenciaOriginal.Tipo = toRemessaBaixar;
  const std::string erro = Mensagem<ERUViBoleto>([&] { RemessaABC(b, dir); });
  EXPECT_NE(erro.find("título 1001"), std::string::npos) << erro;
}

TEST(Original400, CedenteDoArquivoSoComLeCedenteRetorno) {
  for (const bool leCedente : {false, true}) {
    SCOPED_TRACE(leCedente);
    TRUViBoleto b;
    TituloABC(b, cobBancoOriginal, "121");
    b.Cedente().Operacao = "7654321";
    b.LeCedenteRetorno = leCedente;
    b.NomeArqRetorno = qvtest::FixturePath("boleto/banco_original/retorno400.ret");
    b.LerRetorno();
    EXPECT_EQ(b.ListadeBoletos().Count(), 3);
    EXPECT_EQ(b.Cedente().Operacao, leCedente ? "1234567" : "7654321");
    EXPECT_EQ(b.Cedente().NomeCedente, leCedente ? "DISTRIBUIDORA EXEMPLO LTDA" : "Distribuidora Exemplo Ltda");
  }
}

}  // namespace
}  // namespace boleto
