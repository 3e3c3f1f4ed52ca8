// Sofisa's arrangements: the rules of their records and readers that the golden files do not
// show, the arrangement a 637 return picks, and their code tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/bancos/banco_sofisa.h"
#include "boleto/boleto.h"
#include "boleto/cnab.h"
#include "boleto/bancos/tests/linhas_remessa.h"
#include "boleto/tests/mensagem_erro.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace boleto {
namespace {

using testes::Mensagem;
using testes::LinhasCrLf;
using testes::DiaDoMes;

// An issuer and one title, ready to write.
struct TSofisa {
  TRUViBoleto b;
  qvtest::TTempDir dir;

  explicit TSofisa(TRUViTipoCobranca tipo) {
    b.Banco().SetTipoCobranca(tipo);
    b.LayoutRemessa = c400;
    b.DataGeracao = rtl::EncodeDateTime(2024, 6, 12, 9, 30, 0, 0);
    TRUViCedente& c = b.Cedente();
    c.NomeCedente = "Distribuidora Exemplo Ltda";
    c.SetCNPJCPF("11.222.333/0001-81");
    c.SetAgencia("0101");
    c.AgenciaDigito = "5";
    c.SetConta("12345");
    c.ContaDigito = "6";
    c.CodigoCedente = "1234567";
    c.CodigoTransmissao = "06370101000012345678";
    b.DirArqRemessa = dir.Path();
    b.NomeArqRemessa = "remessa.rem";
  }
  TRUViTitulo& Titulo(const std::string& carteira) {
    TRUViTitulo& t = b.CriarTituloNaLista();
    t.SetCarteira(carteira);
    t.SetNossoNumero("987");
    t.NumeroDocumento = "NF-1001";
    t.EspecieDoc = "DM";
    t.DataDocumento = DiaDoMes(10, 6, 2024);
    t.SetVencimento(DiaDoMes(20, 6, 2024));
    t.SetValorDocumento(rtl::Currency(150));
    t.Sacado.Pessoa = pFisica;
    t.Sacado.CNPJCPF = "123.456.789-09";
    t.Sacado.NomeSacado = "José da Silva";
    return t;
  }
  // The remittance's lines.
  std::vector<std::string> Remessa() {
    const std::string bytes = qvtest::ReadFile(b.GerarRemessa(1));
    return LinhasCrLf(bytes);
  }
  // Reads a return of `linhas`, each given as its columns.
  void Retorno(const std::vector<std::string>& linhas) {
    std::string bytes;
    for (const std::string& l : linhas) bytes += l + "\r\n";
    qvtest::WriteFile(dir.File("r.ret"), bytes);
    b.NomeArqRetorno = dir.File("r.ret");
    b.LerRetorno();
  }
};

std::string ColunasSofisa(const std::string& linha, int de, int ate) {
  return linha.substr(static_cast<std::size_t>(de - 1), static_cast<std::size_t>(ate - de + 1));
}

// A 400-column line of blanks with `partes` written at their columns.
std::string LinhaSofisa(std::initializer_list<std::pair<int, std::string>> partes) {
  std::string l(400, ' ');
  for (const auto& [coluna, texto] : partes) l.replace(static_cast<std::size_t>(coluna - 1), texto.size(), texto);
  return l;
}

std::string HeaderRetornoSofisa(const std::string& banco) {
  return LinhaSofisa({{1, "02RETORNO01COBRANCA"}, {47, "DISTRIBUIDORA EXEMPLO LTDA"}, {77, banco}, {95, "120624"}});
}
std::string DetalheRetornoSofisa(const std::string& motivos, const std::string& carteira = "   ") {
  return LinhaSofisa({{1, "102"}, {4, "11222333000181"}, {63, "00000009870"}, {83, carteira}, {108, "6"},
                      {109, "03"}, {169, "0101"}, {378, motivos}});
}
const std::string kTrailerRetornoSofisa = LinhaSofisa({{1, "9"}});

TEST(Sofisa400, CarteiraCurtaEscritaComoAImpressaSemMudarOTitulo) {
  // Carteira 1 stands for 121 (code 6) whether the boleto was printed first or not.
  std::string antes;
  for (const bool imprimir : {false, true}) {
    SCOPED_TRACE(imprimir ? "impresso antes" : "sem imprimir");
    TSofisa s(cobBancoSofisa);
    TRUViTitulo& t = s.Titulo("1");
    if (imprimir) {
      EXPECT_EQ(s.b.Banco().MontarCampoNossoNumero(t), "01015/121/0000000987-0");
    }
    const std::vector<std::string> l = s.Remessa();
    EXPECT_EQ(ColunasSofisa(l.at(1), 108, 108), "6");
    EXPECT_EQ(ColunasSofisa(l.at(1), 73, 73), "0");  // the digit of carteira 121
    EXPECT_EQ(t.Carteira(), "001");
    if (antes.empty()) antes = l.at(1);
    EXPECT_EQ(l.at(1), antes);
  }
}

TEST(Sofisa400, MultaProtestoNFeEMensagens) {
  TSofisa s(cobBancoSofisa);
  TRUViTitulo& t = s.Titulo("121");
  t.PercentualMulta = 2.5;
  t.DataMulta = DiaDoMes(23, 6, 2024);
  t.DataProtesto = DiaDoMes(5, 7, 2024);
  t.ListaDadosNFe.New().ChaveNFe = "35240611222333000181550010000010011000010010";
  for (int i = 1; i <= 7; ++i) t.Mensagem.Add("Linha " + std::to_string(i));
  TRUViTitulo& fixa = s.Titulo("121");
  fixa.PercentualMulta = 2.5;
  fixa.MultaValorFixo = true;
  const std::vector<std::string> l = s.Remessa();
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[1].size(), 444u);
  EXPECT_EQ(ColunasSofisa(l[1], 401, 444), "35240611222333000181550010000010011000010010");
  EXPECT_EQ(ColunasSofisa(l[1], 90, 105), "2000000002500003");  // 2.5 % with four decimals, 3 days
  EXPECT_EQ(ColunasSofisa(l[1], 392, 400), "150000002");        // 15 days to protest
  EXPECT_EQ(ColunasSofisa(l[3], 90, 103), "20000000000250");    // a fixed 2.50
  EXPECT_EQ(l[3].size(), 400u);
  // Five message lines of 69 characters; the sixth and seventh are not written.
  EXPECT_EQ(ColunasSofisa(l[2], 1, 2), "20");
  EXPECT_EQ(ColunasSofisa(l[2], 279, 347), rtl::PadRight("LINHA 5", 69));
  EXPECT_EQ(l[2].find("LINHA 6"), std::string::npos);
  EXPECT_EQ(ColunasSofisa(l[2], 395, 400), "000003");
  EXPECT_EQ(ColunasSofisa(l[4], 395, 400), "000005");
}

TEST(Sofisa400, DiasQueNaoCabemEOcorrenciaSemCodigoRecusados) {
  TSofisa s(cobBancoSofisa);
  TRUViTitulo& t = s.Titulo("121");
  t.DataProtesto = DiaDoMes(18, 10, 2024);  // 120 days: never sent as 12
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { s.Remessa(); }).find("DataProtesto"), std::string::npos);
  t.DataProtesto = 0;
  t.OcorrenciaOriginal.Tipo = toRemessaAlterarControleParticipante;  // no code: not registered anew
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { s.Remessa(); }), "(nada levantado)");
  t.OcorrenciaOriginal.Tipo = toRemessaNaoProtestar;
  EXPECT_EQ(ColunasSofisa(s.Remessa().at(1), 109, 110), "10");
  EXPECT_EQ(s.b.Banco().CodOcorrenciaToTipoRemessa(98), toRemessaNaoProtestar);
  EXPECT_EQ(s.b.Banco().CodOcorrenciaToTipoRemessa(10), toRemessaRegistrar);
}

TEST(Sofisa, TabelasDeOcorrenciasEMotivos) {
  TSofisa s(cobBancoSofisa);
  TRUViBanco& banco = s.b.Banco();
  EXPECT_EQ(banco.CodOcorrenciaToTipo(0), toTipoOcorrenciaNenhum);
  EXPECT_EQ(banco.CodOcorrenciaToTipo(57), toRetornoOutrasOcorrencias);
  // Kinds no code stands for are described empty, so the booking of a return goes on.
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), "");
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toTipoOcorrenciaNenhum), "");
  EXPECT_EQ(Mensagem([&] { banco.TipoOcorrenciaToCod(toRetornoOutrasOcorrencias); }),
            "Código de tipo de ocorrência identerminado!");
  EXPECT_EQ(Mensagem([&] { banco.TipoOcorrenciaToDescricao(toRetornoChequeDevolvido); }),
            "Código de tipo de ocorrência identerminado!");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoRemessaRejeitada, "0"), "Código de motivo não reconhecido!");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoRemessaRejeitada, ""), "Código de motivo não reconhecido!");
  s.b.LayoutRemessa = c240;
  EXPECT_EQ(Mensagem([&] { banco.CodOcorrenciaToTipo(2); }), "Código de ocorrência não implementado para c240!");
  EXPECT_EQ(Mensagem([&] { banco.TipoOcorrenciaToCod(toRetornoLiquidado); }), "c240 não implementado!");
  EXPECT_EQ(Mensagem([&] { banco.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, "01"); }),
            "Cnab 240 não implementado!");
  EXPECT_EQ(Mensagem([&] { banco.Layout().GerarRegistroHeader240(1); }), "Não permitido para o layout deste banco.");
}

TEST(Sofisa400, RetornoMotivosAteOPrimeiroZeroEArquivosRecusados) {
  TSofisa s(cobBancoSofisa);
  s.Retorno({HeaderRetornoSofisa("637"), DetalheRetornoSofisa("A10000B2"), kTrailerRetornoSofisa});
  ASSERT_EQ(s.b.ListadeBoletos().Count(), 1);
  TRUViTitulo& t = s.b.ListadeBoletos()[0];
  EXPECT_EQ(t.MotivoRejeicaoComando.CommaText(), "A1");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando[0], "Código de motivo não reconhecido!");
  EXPECT_EQ(s.b.Cedente().Agencia(), "0101");

  // With LerNossoNumeroCompleto the own number takes its digit, and the size comes back after.
  s.b.LerNossoNumeroCompleto = true;
  s.Retorno({HeaderRetornoSofisa("637"), DetalheRetornoSofisa("00"), kTrailerRetornoSofisa});
  EXPECT_EQ(s.b.ListadeBoletos()[0].NossoNumero(), "00000009870");
  EXPECT_EQ(s.b.Banco().TamanhoMaximoNossoNum(), 10);

  // The layout itself refuses a file of another bank, whoever hands it the lines.
  s.b.NomeArqRetorno = "r.ret";
  const TLinhasRetorno outro(HeaderRetornoSofisa("033") + "\r\n" + DetalheRetornoSofisa("00") + "\r\n" +
                             kTrailerRetornoSofisa + "\r\n");
  EXPECT_EQ(Mensagem([&] { s.b.Banco().Layout().LerRetorno400(outro); }),
            "r.retnão é um arquivo de retorno do Banco Sofisa");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { s.Retorno({HeaderRetornoSofisa("637"), kTrailerRetornoSofisa}); }),
            "O arquivo de retorno " + s.dir.File("r.ret") +
                " não tem registro de detalhe entre o header e o trailer; nenhum título foi lido.");
  s.b.LayoutRemessa = c240;
  TLinhasRetorno vazio;
  EXPECT_EQ(Mensagem([&] { s.b.Banco().Layout().LerRetorno240(vazio); }),
            "Leitura de retorno padrão CNAB 240 não implementada para Banco Sofisa SA!");
}

TEST(Sofisa, RetornoDe637EscolheOArranjoPelaCarteira) {
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(637, "121"), cobBancoSofisa);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(637, "109"), cobBancoSofisaItau);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(637, "0"), cobBancoSofisaSantander);
  const struct {
    const char* Carteira;
    TRUViTipoCobranca Tipo;
  } kCasos[] = {{"121", cobBancoSofisa},
                {"   ", cobBancoSofisaSantander},
                {"101", cobBancoSofisaSantander},
                {"109", cobBancoSofisaItau}};
  for (const auto& caso : kCasos) {
    SCOPED_TRACE(caso.Carteira);
    TSofisa s(cobCaixaEconomica);
    s.b.LeCedenteRetorno = true;
    s.Retorno({HeaderRetornoSofisa("637"), DetalheRetornoSofisa("00", caso.Carteira), kTrailerRetornoSofisa});
    EXPECT_EQ(s.b.Banco().TipoCobranca(), caso.Tipo);
    EXPECT_EQ(s.b.ListadeBoletos().Count(), 1);
    EXPECT_EQ(s.b.Cedente().NomeCedente, "DISTRIBUIDORA EXEMPLO LTDA");
  }
}

TEST(SofisaSantander400, InstrucoesDeProtestoNaCopiaECarteiraQueNaoCabe) {
  TSofisa s(cobBancoSofisaSantander);
  TRUViTitulo& t = s.Titulo("101");
  t.Instrucao1 = "02";
  t.Instrucao2 = "03";
  t.DataProtesto = DiaDoMes(30, 6, 2024);
  TRUViTitulo& vazia = s.Titulo("102");
  vazia.DataProtesto = DiaDoMes(30, 6, 2024);
  const std::vector<std::string> l = s.Remessa();
  EXPECT_EQ(ColunasSofisa(l.at(1), 157, 160), "0200");
  EXPECT_EQ(ColunasSofisa(l.at(2), 157, 160), "0600");
  EXPECT_EQ(t.Instrucao2, "03");  // the title keeps its instructions
  EXPECT_EQ(vazia.Instrucao1, "");
  EXPECT_EQ(ColunasSofisa(l.at(1), 108, 108), "4");
  EXPECT_EQ(ColunasSofisa(l.at(2), 108, 108) + ColunasSofisa(l.at(2), 143, 147), "501015");
  EXPECT_EQ(ColunasSofisa(l.at(1), 111, 120), "NF1001    ");
  // A carteira whose code takes two columns would shift the record: refused.
  vazia.SetCarteira("12");
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { s.Remessa(); }).find("Código da carteira"), std::string::npos);
}

TEST(SofisaSantander400, RetornoDe033Ou637EMotivosSoDoLeitor) {
  for (const char* banco : {"033", "637"}) {
    SCOPED_TRACE(banco);
    TSofisa s(cobBancoSofisaSantander);
    s.Retorno({HeaderRetornoSofisa(banco), DetalheRetornoSofisa("0300"), kTrailerRetornoSofisa});
    ASSERT_EQ(s.b.ListadeBoletos().Count(), 1);
    TRUViTitulo& t = s.b.ListadeBoletos()[0];
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando[0], "03 CEP inválido – Não temos cobrador – Cobrador não Localizado");
    // The bank's motive slots are the base's: empty.
    EXPECT_EQ(s.b.Banco().CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, "03"), "");
  }
  TSofisa s(cobBancoSofisaSantander);
  s.b.NomeArqRetorno = "r.ret";
  s.b.LayoutRemessa = c400;
  const TLinhasRetorno itau(HeaderRetornoSofisa("341") + "\r\n" + DetalheRetornoSofisa("00") + "\r\n" +
                            kTrailerRetornoSofisa + "\r\n");
  EXPECT_EQ(Mensagem([&] { s.b.Banco().Layout().LerRetorno400(itau); }),
            "r.retnão é um arquivo de retorno do Banco Sofisa");
  EXPECT_EQ(s.b.Banco().CodOcorrenciaToTipo(1), toRetornoOutrasOcorrencias);
  auto& layout = dynamic_cast<TRUViBancoSofisaSantander&>(s.b.Banco().Layout());
  EXPECT_EQ(layout.MotivoRejeicaoSantander(toRetornoRemessaRejeitada, "ZZ"), "?? Código de motivo não reconhecido!");
  EXPECT_EQ(layout.MotivoRejeicaoSantander(toRetornoRemessaRejeitada, "CE"), "CE Título não aceito - pessoa física");
  EXPECT_EQ(layout.MotivoRejeicaoSantander(toRetornoInstrucaoRejeitada, "40"),
            "40 Instrução recusada – Reprovado no Represamento para Análise");
}


TEST(SofisaItau400, SoCarteira109InstrucaoDeProtestoNaCopiaEDocumentosInvalidosZerados) {
  TSofisa s(cobBancoSofisaItau);
  TRUViTitulo& t = s.Titulo("109");
  t.Instrucao1 = "02";
  t.DataProtesto = DiaDoMes(30, 6, 2024);
  t.Sacado.CNPJCPF = "123.456.789-00";  // wrong check digits
  t.Sacado.NomeSacado = "Jose da Silva";
  t.Sacado.SacadoAvalista.NomeAvalista = "Avalista Garantidor SA";
  TRUViTitulo& protesto06 = s.Titulo("109");
  protesto06.Instrucao2 = "06";
  protesto06.DataProtesto = DiaDoMes(30, 6, 2024);
  const std::vector<std::string> l = s.Remessa();
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(ColunasSofisa(l[1], 157, 160), "0206");  // protest in the free second instruction
  EXPECT_EQ(t.Instrucao2, "");                       // on a copy
  EXPECT_EQ(ColunasSofisa(l[2], 157, 160), "0006");
  EXPECT_EQ(ColunasSofisa(l[1], 221, 234), std::string(14, '0'));
  EXPECT_EQ(ColunasSofisa(l[1], 352, 381), rtl::PadRight("JOSE DA SILVA", 30));
  EXPECT_EQ(ColunasSofisa(l[1], 401, 444), std::string(44, '0'));

  s.Titulo("110");
  EXPECT_EQ(Mensagem([&] { s.Remessa(); }),
            "Carteira não permitida, aceita por enquanto apenas carteira 109(Código 4).");
  EXPECT_EQ(Mensagem([&] { s.b.Banco().Layout().GerarRegistroHeader240(1); }),
            "Não permitido para o layout deste banco.");
}

TEST(SofisaItau400, RetornoSob637ENumero341DepoisDeQualquerLeitura) {
  // Itaú's header and detail with the issuer code where Itaú has agency, account and digit.
  const std::string header = LinhaSofisa({{1, "02RETORNO01COBRANCA"}, {27, "0101"}, {33, "12345"}, {38, "6"},
                                          {47, "DISTRIBUIDORA EXEMPLO LTDA"}, {77, "637"}, {95, "120624"}});
  const std::string detalhe = LinhaSofisa({{1, "102"}, {4, "11222333000181"}, {18, "1234567"}, {63, "00000987"},
                                           {83, "109"}, {109, "06"}, {111, "200624"}});
  TSofisa s(cobBancoSofisaItau);
  TRUViBanco& banco = s.b.Banco();
  EXPECT_EQ(banco.Numero(), 341);
  s.Retorno({header, detalhe, kTrailerRetornoSofisa});
  ASSERT_EQ(s.b.ListadeBoletos().Count(), 1);
  EXPECT_EQ(s.b.ListadeBoletos()[0].NossoNumero(), "00000987");
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(s.b.ListadeBoletos()[0].OcorrenciaOriginal.Tipo), "06-Liquidação Normal");
  EXPECT_EQ(banco.Numero(), 341);

  // Without LeCedenteRetorno the issuer code must be the issuer's; with it the issuer takes it.
  s.b.Cedente().CodigoCedente = "7654321";
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { s.Retorno({header, detalhe, kTrailerRetornoSofisa}); }),
            "Código da Empresa do arquivo inválido");
  EXPECT_EQ(banco.Numero(), 341);
  s.b.LeCedenteRetorno = true;
  s.Retorno({header, detalhe, kTrailerRetornoSofisa});
  EXPECT_EQ(s.b.Cedente().CodigoCedente, "1234567");

  // Itaú's own number is no Sofisa file, and a file without a detail is not read past its end.
  s.b.NomeArqRetorno = "r.ret";
  std::string itau = header;
  itau.replace(76, 3, "341");
  const TLinhasRetorno arquivo(itau + "\r\n" + detalhe + "\r\n" + kTrailerRetornoSofisa + "\r\n");
  EXPECT_EQ(Mensagem([&] { banco.Layout().LerRetorno400(arquivo); }),
            "r.retnão é um arquivo de retorno do BANCO SOFISA SA");
  EXPECT_EQ(banco.Numero(), 341);
  const std::string semDetalhe = Mensagem<ERUViBoleto>([&] { s.Retorno({header, kTrailerRetornoSofisa}); });
  EXPECT_NE(semDetalhe.find("não tem registro de detalhe"), std::string::npos);
  EXPECT_EQ(banco.Numero(), 341);
}

TEST(SofisaItau, ImpressaoDoItauRecusadaEMotivosDoArranjo) {
  TSofisa s(cobBancoSofisaItau);
  TRUViTitulo& t = s.Titulo("109");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { s.b.Banco().MontarCodigoBarras(t); }),
            "Código de barras do Banco Itaú não disponível: o leiaute do Itaú não está construído");
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { s.b.Banco().MontarCampoNossoNumero(t); }).find("leiaute do Itaú"),
            std::string::npos);
  auto& layout = dynamic_cast<TRUViBancoSofisaItau&>(s.b.Banco().Layout());
  EXPECT_EQ(layout.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), "");
  EXPECT_EQ(layout.CodOcorrenciaToTipo(22), toRetornoDadosAlterados);
  EXPECT_EQ(layout.CodOcorrenciaToTipo(4), toRetornoOutrasOcorrencias);
  const struct {
    TRUViTipoOcorrencia Tipo;
    const char* Codigo;
    const char* Texto;
  } kCasos[] = {
      {toRetornoLiquidado, "AB", "AB - Outros Motivos"},
      {toRetornoRegistroRecusado, "CS", ""},
      {toRetornoRegistroRecusado, "ZZ", ""},
      {toRetornoRegistroRecusado, "03", "CEP inválido – Não temos cobrador – Cobrador não Localizado"},
      {toRetornoComandoRecusado, "29", "CEP é igual a espaço ou zeros ou não numérico"},
      {toRetornoRegistroRecusado, "G1", "Endereço do sacador incompleto ( lei 12.039)"},
      {toRetornoInstrucaoRejeitada, "44", "Título zerado ou em branco ou não numérico na remessa"},
      {toRetornoBaixaRejeitada, "06", "Solicitação de baixa para título não registrado no sistema"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.Codigo);
    EXPECT_EQ(layout.CodMotivoRejeicaoToDescricaoSofisa(c.Tipo, c.Codigo), c.Texto);
  }
  const std::string m57 = layout.CodMotivoRejeicaoToDescricaoSofisa(toRetornoRegistroRecusado, "57");
  EXPECT_TRUE(m57.ends_with("."));
  EXPECT_NE(m57.find(" – "), std::string::npos);
}

}  // namespace
}  // namespace boleto
