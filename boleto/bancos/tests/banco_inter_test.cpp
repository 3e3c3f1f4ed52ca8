// Inter, BS2 and Vortx: the worked examples of their own numbers, barcodes and file names, the
// fields of their CNAB 400 records that each bank's rules switch, their refusals and the
// occurrence tables they share. The golden files and returns are in cnab_test.cpp and
// bancos_golden_test.cpp.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boleto/bancos/banco_bs2.h"
#include "boleto/bancos/banco_vortx.h"
#include "boleto/boleto.h"
#include "boleto/bancos/tests/linhas_remessa.h"
#include "boleto/tests/mensagem_erro.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace boleto {
namespace {

using testes::Mensagem;

rtl::TDateTime DiaInter(int d, int m, int a) { return rtl::EncodeDate(a, m, d); }

// An issuer of `tipo` with one title of `carteira` and `nossoNumero`, due 20/06/2024.
TRUViTitulo& TituloInter(TRUViBoleto& b, TRUViTipoCobranca tipo, const std::string& carteira,
                         const std::string& nossoNumero) {
  b.Banco().SetTipoCobranca(tipo);
  b.DataGeracao = rtl::EncodeDateTime(2024, 6, 12, 9, 30, 0, 0);
  TRUViCedente& c = b.Cedente();
  c.NomeCedente = "Distribuidora Exemplo Ltda";
  c.SetCNPJCPF("11.222.333/0001-81");
  c.SetAgencia("0001");
  c.AgenciaDigito = "9";
  c.SetConta("12345");
  c.ContaDigito = "6";
  c.CodigoCedente = "1234567";
  TRUViTitulo& t = b.CriarTituloNaLista();
  t.SetCarteira(carteira);
  t.SetNossoNumero(nossoNumero);
  t.NumeroDocumento = "1001";
  t.SeuNumero = "PED-1";
  t.EspecieDoc = "DM";
  t.CodigoMoraJuros = cjValorDia;
  t.SetVencimento(DiaInter(20, 6, 2024));
  t.SetValorDocumento(rtl::Currency(150));
  t.Sacado.Pessoa = pFisica;
  t.Sacado.CNPJCPF = "123.456.789-09";
  t.Sacado.NomeSacado = "José da Silva";
  return t;
}

std::vector<std::string> RemessaInter(TRUViBoleto& b, const qvtest::TTempDir& dir, int numero = 7) {
  return testes::LinhasRemessa(b, dir, numero);
}
std::string ColInter(const std::string& linha, int a, int b) { return testes::Colunas(linha, a, b); }

// --- Inter --------------------------------------------------------------------------------

TEST(Inter, DigitoCodigoDeBarrasECampoImpresso) {
  TRUViBoleto b;
  TRUViTitulo& t = TituloInter(b, cobBancoInter, "110", "123");
  // 0001 110 0000000123, weights 2, 1 from the right: sum 14, digit 6.
  EXPECT_EQ(b.Banco().CalcularDigitoVerificador(t), "6");
  t.SetNossoNumero("121");  // sum 10: digit 0
  EXPECT_EQ(b.Banco().CalcularDigitoVerificador(t), "0");

  t.SetCarteira("112");
  t.SetNossoNumero("123");
  const std::string codigo = b.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(codigo.substr(33), "00000000123");  // 11 digits, no check digit
  EXPECT_EQ(b.Banco().MontarCampoNossoNumero(t), "00019/112/0000000012-3");
  EXPECT_EQ(b.Banco().MontarCampoCodigoCedente(t), "00019/000012345");

  t.SetNossoNumero("0");
  EXPECT_EQ(Mensagem([&] { b.Banco().MontarCodigoBarras(t); }), "Banco INTER Nosso Número não Informado");
  EXPECT_EQ(b.Banco().Layout().GetLocalPagamento(), "Pagavel em qualquer banco até o vencimento.");
}

TEST(Inter400, Carteira112NomeDoArquivoESemCnab240) {
  TRUViBoleto b;
  TRUViTitulo& t = TituloInter(b, cobBancoInter, "112", "123");
  b.NomeArqRemessa = "outro.rem";
  qvtest::TTempDir dir;
  b.DirArqRemessa = dir.Path();
  const std::string arquivo = b.GerarRemessa(42);
  // The remittance number names the file, whatever name was set.
  EXPECT_EQ(arquivo, dir.File("CI400_001_0000042.rem"));
  EXPECT_EQ(b.NumeroArquivo, 42);
  EXPECT_EQ(b.NomeArqRemessa, "CI400_001_0000042.rem");
  const std::vector<std::string> l = RemessaInter(b, dir, 42);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(ColInter(l[1], 90, 100), "00000000000");
  EXPECT_EQ(t.NossoNumero(), "00000000000");
  EXPECT_EQ(ColInter(l[0], 111, 117), "0000042");
  EXPECT_EQ(ColInter(l[2], 1, 7), "9000001");

  b.LayoutRemessa = c240;
  EXPECT_EQ(Mensagem([&] { b.GerarRemessa(1); }), "Não permitido para o layout deste banco.");
  const TLinhasRetorno vazio(std::string("x"));
  EXPECT_EQ(Mensagem([&] { b.Banco().Layout().LerRetorno240(vazio); }), "Não permitido para o layout deste banco.");
}

TEST(Inter400, LimiteDePagamentoMoraEDetalhe3) {
  const struct {
    int Dias;  // DataLimitePagto − Vencimento
    const char* Limite;
  } kLimites[] = {{30, "30"}, {60, "60"}, {31, "00"}, {286, "00"}, {-1, "00"}};
  for (const auto& caso : kLimites) {
    SCOPED_TRACE(caso.Dias);
    TRUViBoleto b;
    TRUViTitulo& t = TituloInter(b, cobBancoInter, "110", "123");
    t.DataLimitePagto = rtl::IncDay(t.Vencimento(), caso.Dias);
    qvtest::TTempDir dir;
    EXPECT_EQ(ColInter(RemessaInter(b, dir)[1], 140, 141), caso.Limite);
  }

  TRUViBoleto b;
  TRUViTitulo& t = TituloInter(b, cobBancoInter, "110", "123");
  qvtest::TTempDir dir;
  std::vector<std::string> l = RemessaInter(b, dir);
  EXPECT_EQ(ColInter(l[1], 160, 183), "0" + std::string(13, '0') + "0000" + "000000");
  EXPECT_EQ(l.size(), 3u);  // no e-mail nor guarantor: no record 3

  t.ValorMoraJuros = 2.5;
  t.CodigoMoraJuros = cjTaxaMensal;
  t.Sacado.Email = "jose@exemplo.com.br";
  t.Sacado.NomeSacado = "José\r\nda Silva";
  l = RemessaInter(b, dir);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(ColInter(l[1], 160, 177), "2" + std::string(13, '0') + "0250");
  EXPECT_EQ(ColInter(l[1], 237, 276), rtl::PadRight("JOSE  DA SILVA", 40));  // one line of 400
  EXPECT_EQ(l[2], "3" + rtl::PadRight("JOSE@EXEMPLO.COM.BR", 50) + std::string(343, ' ') + "000003");
  EXPECT_EQ(ColInter(l[3], 1, 7), "9000002");
}

TEST(Inter400, MovimentoQueNaoEEntradaRecusado) {
  for (const TRUViTipoCobranca tipo : {cobBancoInter, cobBancoVortx}) {
    SCOPED_TRACE(TipoCobrancaToStr(tipo));
    TRUViBoleto b;
    TRUViTitulo& t = TituloInter(b, tipo, "110", "123");
    t.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    qvtest::TTempDir dir;
    b.DirArqRemessa = dir.Path();
    b.NomeArqRemessa = "remessa.rem";
    const std::string erro = Mensagem<ERUViBoleto>([&] { b.GerarRemessa(1); });
    EXPECT_NE(erro.find("título 1001"), std::string::npos) << erro;
    EXPECT_NE(erro.find("não é uma entrada de título"), std::string::npos) << erro;
    EXPECT_FALSE(rtl::FileExists(dir.File("remessa.rem")));
  }
}

// A return detail of Inter: agency 24-27, account and digit 28-37, carteira 87-89, own number 71-81.
std::string RetornoInter(const std::string& conta, const std::string& carteira, const std::string& nossoNumero) {
  std::string d(400, ' ');
  d.replace(0, 1, "1");
  d.replace(23, 4, "0001");
  d.replace(27, 10, conta);
  d.replace(70, nossoNumero.size(), nossoNumero);
  d.replace(86, 3, carteira);
  d.replace(89, 2, "02");
  std::string h(400, ' ');
  h.replace(0, 9, "02RETORNO");
  h.replace(46, 11, "OUTRA CONTA");
  h.replace(76, 3, "077");
  h.replace(94, 6, "130624");
  return h + "\r\n" + d + "\r\n9" + std::string(399, ' ') + "\r\n";
}

TEST(Inter400, RetornoDeOutraContaNossoNumeroCompletoEArquivoSemTitulos) {
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("retorno.ret");
  const auto ler = [&](const std::string& bytes, bool leCedente, bool completo = false) {
    auto b = std::make_unique<TRUViBoleto>();
    TituloInter(*b, cobBancoInter, "110", "1");
    b->LeCedenteRetorno = leCedente;
    b->LerNossoNumeroCompleto = completo;
    qvtest::WriteFile(arquivo, bytes);
    b->NomeArqRetorno = arquivo;
    b->LerRetorno();
    return b;
  };
  EXPECT_EQ(Mensagem([&] { ler(RetornoInter("0009999990", "110", "0000000123"), false); }),
            "Agencia: 0001 \\ Conta: 000999999 do arquivo não correspondem aos dados do Cedente!");
  auto b = ler(RetornoInter("0009999990", "110", "0000000123"), true);
  EXPECT_EQ(b->Cedente().Conta(), "009999990");
  EXPECT_EQ(b->Cedente().NomeCedente, "OUTRA CONTA");
  ASSERT_EQ(b->ListadeBoletos().Count(), 1);
  EXPECT_EQ(b->ListadeBoletos()[0].OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
  // Eleven digits outside carteira 112 are one too many for the title.
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { ler(RetornoInter("0000123456", "110", "12345678901"), false, true); }),
            "Tamanho Máximo do Nosso Número é: 10");
  const std::string soHeader = RetornoInter("0000123456", "110", "1");
  b = ler(soHeader.substr(0, 402) + soHeader.substr(804), false);
  EXPECT_EQ(b->ListadeBoletos().Count(), 0);
  EXPECT_EQ(b->DataArquivo, DiaInter(13, 6, 2024));
}

// --- The three banks' tables ------------------------------------------------------------------

TEST(TabelasInter, OcorrenciasMotivosEMovimentosDosTresBancos) {
  struct TLeitura {
    int Codigo;
    TRUViTipoOcorrencia Inter, BS2;
  };
  const TLeitura kLeituras[] = {
      {0, toTipoOcorrenciaNenhum, toTipoOcorrenciaNenhum},   {1, toTipoOcorrenciaNenhum, toTipoOcorrenciaNenhum},
      {4, toTipoOcorrenciaNenhum, toTipoOcorrenciaNenhum},   {100, toTipoOcorrenciaNenhum, toTipoOcorrenciaNenhum},
      {7, toRetornoBaixaSimples, toTipoOcorrenciaNenhum},    {9, toTipoOcorrenciaNenhum, toRetornoBaixaManualConfirmada},
      {10, toTipoOcorrenciaNenhum, toRetornoBaixaAutomatica}, {99, toTipoOcorrenciaNenhum, toRetornoInstrucaoRejeitada},
  };
  for (const TRUViTipoCobranca tipo : {cobBancoInter, cobBS2, cobBancoVortx}) {
    SCOPED_TRACE(TipoCobrancaToStr(tipo));
    TRUViBoleto b;
    b.Banco().SetTipoCobranca(tipo);
    TRUViBanco& banco = b.Banco();
    for (const TLeitura& l : kLeituras)
      EXPECT_EQ(banco.CodOcorrenciaToTipo(l.Codigo), tipo == cobBS2 ? l.BS2 : l.Inter) << l.Codigo;
    EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toTipoOcorrenciaNenhum), "02-Entrada Confirmada");
    EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoTituloEmSer), "");
    EXPECT_EQ(banco.TipoOcorrenciaToCod(toRetornoBaixaSimples), tipo == cobBS2 ? "09" : "07");
    EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoLiquidadoParcialmente), "07-Baixa Simples");
    EXPECT_EQ(banco.TipoOcorrenciaToCod(toRetornoTarifaMensalExclusaoNegativacaoExpressaPorLiquidacao), "93");
    EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoRegistroConfirmado, 1),
              "CEP SEM ATENDIMENTO DE PROTESTO NO MOMENTO");
    EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoRegistroConfirmado, 2), "02 - Outros Motivos");
    EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoBaixaRejeitada, 1314), "13 - Outros Motivos");
    for (const int motivo : {3, 68, 99, 5})
      EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoEntradaRejeitadaCarne, motivo),
                banco.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, motivo));
    EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoCobrancaContratual, 42),
              tipo == cobBancoVortx ? "CONFIRMA RECEBIMENTO DE INSTRUÇÃO - PENDENTE DE ANÁLISE"
                                    : "CONFIRMA RECEBIMENTO DE INSTRUÇÃO \u2013 PENDENTE DE ANÁLISE");
    EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(1), toRemessaRegistrar);
    EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(99), toRemessaRegistrar);
    EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(2), toRemessaBaixar);
    EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(47), toRemessaCedenteSolicitaDispensaJuros);
  }
}

// --- BS2 ----------------------------------------------------------------------------------

TEST(BS2, DigitoDaVersaoEspeciesECampos) {
  TRUViBoleto b;
  TRUViTitulo& t = TituloInter(b, cobBS2, "21", "12345");
  // 00000012345, weights 2 to 9 from the right: sum 50, remainder 6, digit 5.
  EXPECT_EQ(b.Banco().CalcularDigitoVerificador(t), "5");
  EXPECT_EQ(b.Banco().MontarCampoNossoNumero(t), "0000012345" "5");
  t.SetNossoNumero("6");  // remainder 1
  EXPECT_EQ(b.Banco().CalcularDigitoVerificador(t), "1");
  b.Banco().SetLayoutVersaoArquivo(6);
  EXPECT_EQ(b.Banco().CalcularDigitoVerificador(t), "0");
  EXPECT_EQ(TRUViBancoBS2::EspecieDocToCod("ds"), "6");
  EXPECT_EQ(TRUViBancoBS2::EspecieDocToCod("NP"), "9");
  EXPECT_EQ(TRUViBancoBS2::EspecieDocToCod("DM"), "0");
  EXPECT_EQ(TRUViBancoBS2::CodToEspecieDoc("1"), "DS");
  EXPECT_EQ(TRUViBancoBS2::CodToEspecieDoc("6"), "OUT");
  EXPECT_EQ(TRUViBancoBS2::CodToEspecieDoc(" "), "DM");
}

TEST(BS2400, VersaoDoLayoutCarteira41EAvalista) {
  TRUViBoleto b;
  TRUViTitulo& t = TituloInter(b, cobBS2, "41", "12345");
  t.PercentualMulta = 2;
  t.ValorAbatimento = rtl::Currency(3);
  t.DataLimitePagto = DiaInter(20, 7, 2024);
  b.Cedente().ResponEmissao = tbBancoEmite;
  qvtest::TTempDir dir;
  std::vector<std::string> l = RemessaInter(b, dir);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(ColInter(l[1], 17, 31), "0" + std::string(14, '0'));  // no guarantor
  EXPECT_EQ(ColInter(l[1], 148, 148), "0");
  EXPECT_EQ(ColInter(l[1], 195, 218), "00000000200" "20072024" "00000");
  EXPECT_EQ(ColInter(l[2], 351, 394), std::string(44, '0'));  // carteira 41 without NF-e
  EXPECT_EQ(ColInter(l[2], 395, 400), "000003");

  b.Banco().SetLayoutVersaoArquivo(2);
  t.SetCarteira("21");
  l = RemessaInter(b, dir);
  ASSERT_EQ(l.size(), 3u);  // no record 2 outside carteira 41
  EXPECT_EQ(ColInter(l[1], 148, 148), "M");
  EXPECT_EQ(ColInter(l[1], 195, 218), std::string(11, ' ') + "0000000000300");
  EXPECT_EQ(ColInter(l[0], 287, 289), "002");
}

TEST(BS2400, NomeDoArquivoDoDiaERetornoDeOutraConta) {
  TRUViBoleto b;
  TituloInter(b, cobBS2, "21", "12345");
  qvtest::TTempDir dir;
  b.DirArqRemessa = dir.Path();
  for (const char* n : {"00", "01"}) qvtest::WriteFile(dir.File(std::string("BS2_REM_12062024_") + n + ".rem"), "x");
  EXPECT_EQ(b.Banco().Layout().CalcularNomeArquivoRemessa(), dir.File("BS2_REM_12062024_02.rem"));
  for (int n = 2; n <= 99; ++n) qvtest::WriteFile(dir.File("BS2_REM_12062024_" + rtl::IntToStrZero(n, 2) + ".rem"), "x");
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { b.Banco().Layout().CalcularNomeArquivoRemessa(); }).find("já existem"),
            std::string::npos);

  // A detail of issuer code 55555 where the issuer is 1234567.
  std::string h(400, ' '), d(400, ' ');
  h.replace(0, 9, "02RETORNO");
  h.replace(76, 3, "218");
  d.replace(0, 1, "1");
  d.replace(59, 11, "00000123455");
  d.replace(70, 10, "0000055555");
  qvtest::WriteFile(dir.File("retorno.ret"), h + "\r\n" + d + "\r\n9" + std::string(399, ' ') + "\r\n");
  b.NomeArqRetorno = dir.File("retorno.ret");
  EXPECT_EQ(Mensagem([&] { b.LerRetorno(); }),
            "Agencia: 0001 \\ Conta: 0000055555 do arquivo não correspondem aos dados do Cedente!");
  EXPECT_EQ(b.ListadeBoletos().Count(), 0);
}

// --- Vortx --------------------------------------------------------------------------------

TEST(Vortx, DigitosContaDeDezDigitosENossoNumeroGrande) {
  TRUViBoleto b;
  TRUViTitulo& t = TituloInter(b, cobBancoVortx, "101", "12345");
  // 00000012345, weights 9, 8, 7, 6, 5 on 5, 4, 3, 2, 1: sum 115, remainder 5.
  EXPECT_EQ(b.Banco().CalcularDigitoVerificador(t), "5");
  EXPECT_EQ(b.Banco().MontarCampoNossoNumero(t), "00000012345-5");
  EXPECT_EQ(TRUViBancoVortx::CalcularModulo11("6"), "0");  // remainder 10
  EXPECT_EQ(b.Banco().Layout().CalcularDigitoModulo("6"), "1");
  EXPECT_EQ(b.Banco().MontarCampoCodigoCedente(t), "0001/123456-7");

  t.SetNossoNumero("98765432101");  // above 2147483647
  b.Cedente().SetConta("987654321");
  b.Cedente().ContaDigito = "0";
  const std::string codigo = b.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(codigo.substr(19), "0001" "9876543210" "98765432101");
  b.Cedente().ContaDigito = "01";  // 11 digits do not fit the 10 of the barcode
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { b.Banco().MontarCodigoBarras(t); }).find("não cabe"), std::string::npos);
}

TEST(Vortx400, RecusasDoBancoEspecieNumeroDoDocumentoENomeDoArquivo) {
  const auto erro = [](const std::function<void(TRUViTitulo&)>& mudar) {
    TRUViBoleto b;
    mudar(TituloInter(b, cobBancoVortx, "101", "12345"));
    qvtest::TTempDir dir;
    return Mensagem([&] { RemessaInter(b, dir); });
  };
  EXPECT_EQ(erro([](TRUViTitulo& t) { t.NumeroDocumento = "12A"; }),
            "Para o banco Vórtx o campo Número documento pode conter apenas números");
  EXPECT_EQ(erro([](TRUViTitulo& t) { t.CodigoMoraJuros = cjTaxaMensal; }),
            "Para o banco Vórtx os tipos aceitos para a propriedade \"CodigoMoraJuros\" são: [cjValorDia].");
  EXPECT_EQ(erro([](TRUViTitulo& t) { t.ValorDesconto = rtl::Currency(1); }),
            "Para o banco Vórtx informe a propriedade \"DataDesconto\" quando o \"ValorDesconto\" for maior que zero.");
  EXPECT_EQ(erro([](TRUViTitulo& t) { t.Sacado.Pessoa = pOutras; }),
            "Para o banco Vórtx os tipos aceitos para a propriedade \"Sacado.Pessoa\" são: [pFisica, pJuridica].");

  const struct {
    const char* Especie;
    const char* Escrita;
  } kEspecies[] = {{"DS", "12"}, {"NP", "NP"}, {"X", " X"}, {"DM", "01"}};
  for (const auto& e : kEspecies) {
    SCOPED_TRACE(e.Especie);
    TRUViBoleto b;
    TRUViTitulo& t = TituloInter(b, cobBancoVortx, "101", "");
    t.EspecieDoc = e.Especie;
    t.NumeroDocumento = "12-3";
    b.Cedente().ResponEmissao = tbBancoEmite;
    qvtest::TTempDir dir;
    const std::vector<std::string> l = RemessaInter(b, dir);
    EXPECT_EQ(ColInter(l[1], 148, 149), e.Escrita);
    EXPECT_EQ(ColInter(l[1], 111, 120), "00000012-3");
    EXPECT_EQ(ColInter(l[1], 71, 82), std::string(12, '0'));
  }

  TRUViBoleto b;
  TRUViTitulo& t = TituloInter(b, cobBancoVortx, "101", "12345");
  qvtest::TTempDir dir;
  // A fixed fine of R$ 3,00 on R$ 150,00 is 2 %.
  t.PercentualMulta = 3;
  t.MultaValorFixo = true;
  EXPECT_EQ(ColInter(RemessaInter(b, dir)[1], 66, 70), "20200");
  b.NomeArqRemessa.clear();
  EXPECT_EQ(b.Banco().Layout().CalcularNomeArquivoRemessa(), dir.File("CVX120624000012345" "01" ".REM"));
  b.PrefixArqRemessa = "ABC";
  b.Homologacao = true;
  EXPECT_EQ(b.Banco().Layout().CalcularNomeArquivoRemessa(), dir.File("ABC120624000012345" "01" ".TST"));
  EXPECT_EQ(Mensagem([&] { b.Banco().Layout().GerarRegistroHeader240(1); }),
            "CNAB240 não permitido para o layout deste banco.");
}

}  // namespace
}  // namespace boleto
