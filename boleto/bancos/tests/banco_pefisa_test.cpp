// Pefisa's records and reader: its especie codes, the message record of lines 2 to 5, the fixed
// fine as a percentage, the reasons and their descriptions, and the returns it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/boleto.h"
#include "boleto/tests/mensagem_erro.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace boleto {
namespace {

using testes::Mensagem;

std::vector<std::string> LinhasPefisa(const std::string& bytes) {
  std::vector<std::string> linhas;
  for (std::size_t p = 0; p < bytes.size();) {
    const std::size_t q = bytes.find("\r\n", p);
    linhas.push_back(bytes.substr(p, q - p));
    p = q + 2;
  }
  return linhas;
}

struct TCasoPefisa {
  TRUViBoleto Boleto;
  qvtest::TTempDir Dir;
  TRUViTitulo* Titulo = nullptr;

  TCasoPefisa() {
    Boleto.Banco().SetTipoCobranca(cobBancoPefisa);
    Boleto.LayoutRemessa = c400;
    Boleto.DataGeracao = rtl::EncodeDateTime(2024, 6, 12, 9, 30, 15, 0);
    TRUViCedente& c = Boleto.Cedente();
    c.NomeCedente = "Distribuidora Exemplo Ltda";
    c.SetCNPJCPF("11.222.333/0001-81");
    c.SetAgencia("1");
    c.SetConta("00000012345");
    c.ContaDigito = "6";
    c.CodigoCedente = "000012345678";
    c.CodigoTransmissao = "000000123456";
    TRUViTitulo& t = Boleto.CriarTituloNaLista();
    t.SetCarteira("10");
    t.SetNossoNumero("1");
    t.NumeroDocumento = "NF1";
    t.EspecieDoc = "dm";
    t.SetVencimento(rtl::EncodeDate(2024, 6, 20));
    t.SetValorDocumento(rtl::Currency(250));
    t.Sacado.Pessoa = pJuridica;
    t.Sacado.CNPJCPF = "11.444.777/0001-61";
    t.Sacado.NomeSacado = "Comércio de Peças Lima Ltda";
    Titulo = &t;
  }
  std::vector<std::string> Remessa() {
    Boleto.DirArqRemessa = Dir.Path();
    Boleto.NomeArqRemessa = "remessa.rem";
    return LinhasPefisa(qvtest::ReadFile(Boleto.GerarRemessa(1)));
  }
  void Ler(const std::string& bytes) {
    const std::string arquivo = Dir.File("retorno.ret");
    qvtest::WriteFile(arquivo, bytes);
    Boleto.NomeArqRetorno = arquivo;
    Boleto.LerRetorno();
  }
};

std::string ColPefisa(const std::string& linha, int a, int b) {
  return linha.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1));
}

std::vector<std::string> RetornoPefisa() {
  return LinhasPefisa(qvtest::ReadFile(qvtest::FixturePath("boleto/banco_pefisa/retorno400.ret")));
}

std::string Juntar(const std::vector<std::string>& linhas) {
  std::string bytes;
  for (const std::string& l : linhas) bytes += l + "\r\n";
  return bytes;
}

TEST(Pefisa, EspecieMensagemDasLinhasDoisACincoEMultaFixa) {
  {
    TCasoPefisa c;
    c.Titulo->Mensagem.Add("so uma linha");
    c.Titulo->PercentualMulta = 5;
    c.Titulo->MultaValorFixo = true;
    const std::vector<std::string> l = c.Remessa();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[1].size(), 710u);
    EXPECT_EQ(ColPefisa(l[1], 148, 149), "01");
    EXPECT_EQ(ColPefisa(l[1], 18, 29), "000000123456");
    EXPECT_EQ(ColPefisa(l[1], 63, 74), "000000000012");
    EXPECT_EQ(ColPefisa(l[1], 382, 384), "202");
    EXPECT_EQ(ColPefisa(l[1], 709, 710), "  ");
    EXPECT_EQ(c.Titulo->Mensagem.Count(), 1);
  }
  {
    TCasoPefisa c;
    c.Titulo->EspecieDoc = "FT";
    c.Titulo->Mensagem.Add("primeira");
    c.Titulo->Mensagem.Add("segunda");
    c.Titulo->PercentualMulta = 5;
    c.Titulo->MultaValorFixo = true;
    c.Titulo->SetValorDocumento(rtl::Currency(0));
    const std::vector<std::string> l = c.Remessa();
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(ColPefisa(l[1], 148, 149), "31");
    EXPECT_EQ(ColPefisa(l[1], 382, 384), "200");
    EXPECT_EQ(ColPefisa(l[2], 1, 1), "2");
    EXPECT_EQ(rtl::Trim(ColPefisa(l[2], 2, 81)), "SEGUNDA");
    EXPECT_EQ(l[2].find("PRIMEIRA"), std::string::npos);
  }
  TCasoPefisa c;
  c.Boleto.LayoutRemessa = c240;
  EXPECT_EQ(Mensagem([&] { c.Remessa(); }), "Não implementado CNAB240");
}

TEST(Pefisa, OcorrenciasMovimentosEMotivos) {
  TCasoPefisa c;
  TRUViBanco& banco = c.Boleto.Banco();
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoBaixaAutomatica), "");
  EXPECT_EQ(banco.TipoOcorrenciaToCod(toRetornoBaixaAutomatica), "72");
  EXPECT_EQ(banco.CodOcorrenciaToTipo(21), toRetornoConfInstrucaoNaoProtestar);
  EXPECT_EQ(banco.TipoOcorrenciaToCodRemessa(toRemessaRegistrar), "01");
  EXPECT_EQ(banco.TipoOcorrenciaToCodRemessa(toRemessaNaoProtestar), "01");
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(31), toRemessaOutrasAlteracoes);
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 9001), "9001-Sacado bloqueado por atraso");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 9024),
            "9024-Identificação do título inválida");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 5), "");
}

TEST(Pefisa, MotivosZeradosDoRetorno) {
  std::vector<std::string> l = RetornoPefisa();
  ASSERT_EQ(l.size(), 4u);
  l[1].replace(108, 2, "28");
  l[1].replace(318, 10, "0000000000");
  l[2].replace(108, 2, "02");
  l[2].replace(318, 10, "          ");
  TCasoPefisa c;
  c.Ler(Juntar(l));
  ASSERT_EQ(c.Boleto.ListadeBoletos().Count(), 2);
  TRUViTitulo& t1 = c.Boleto.ListadeBoletos()[0];
  ASSERT_EQ(t1.MotivoRejeicaoComando.Count(), 1);
  EXPECT_EQ(t1.MotivoRejeicaoComando[0], "00");
  EXPECT_EQ(t1.DescricaoMotivoRejeicaoComando[0], "Sem Motivo");
  TRUViTitulo& t2 = c.Boleto.ListadeBoletos()[1];
  ASSERT_EQ(t2.MotivoRejeicaoComando.Count(), 1);
  EXPECT_EQ(t2.MotivoRejeicaoComando[0], "00");
  EXPECT_EQ(t2.DescricaoMotivoRejeicaoComando[0], "");
  EXPECT_EQ(c.Boleto.Cedente().TipoInscricao, pJuridica);
}

TEST(Pefisa, RetornoDeOutraContaOuSemDetalheRecusado) {
  const std::vector<std::string> l = RetornoPefisa();
  {
    TCasoPefisa c;
    c.Boleto.Cedente().CodigoTransmissao = "000000999996";
    EXPECT_EQ(Mensagem([&] { c.Ler(Juntar(l)); }), "Código da Empresa do arquivo inválido");
    EXPECT_EQ(c.Boleto.ListadeBoletos().Count(), 0);
  }
  {
    TCasoPefisa c;
    c.Boleto.LeCedenteRetorno = true;
    c.Boleto.Cedente().CodigoTransmissao = "000000999996";
    c.Ler(Juntar(l));
    EXPECT_EQ(c.Boleto.ListadeBoletos().Count(), 2);
    EXPECT_EQ(c.Boleto.Cedente().CodigoTransmissao, "000000123456");
    EXPECT_EQ(c.Boleto.Cedente().CodigoCedente, "000012345678");
  }
  TCasoPefisa c;
  EXPECT_EQ(Mensagem([&] { c.Ler(l[0] + "\r\n" + l.back() + "\r\n"); }),
            c.Dir.File("retorno.ret") + ": o arquivo de retorno do PEFISA não tem registro de detalhe");
}

}  // namespace
}  // namespace boleto
