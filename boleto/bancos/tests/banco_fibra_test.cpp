// Banco Fibra's records and reader: its own-number digit and carteira codes, the fine and its
// days, the NF-e and guarantor records, the tables it shares with Pefisa and the returns it
// refuses.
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

std::vector<std::string> LinhasFibra(const std::string& bytes) {
  std::vector<std::string> linhas;
  for (std::size_t p = 0; p < bytes.size();) {
    const std::size_t q = bytes.find("\r\n", p);
    linhas.push_back(bytes.substr(p, q - p));
    p = q + 2;
  }
  return linhas;
}

std::string JuntarFibra(const std::vector<std::string>& linhas) {
  std::string bytes;
  for (const std::string& l : linhas) bytes += l + "\r\n";
  return bytes;
}

std::string ColFibra(const std::string& linha, int a, int b) {
  return linha.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1));
}

struct TCasoFibra {
  TRUViBoleto Boleto;
  qvtest::TTempDir Dir;
  TRUViTitulo* Titulo = nullptr;

  TCasoFibra() {
    Boleto.Banco().SetTipoCobranca(cobBancoFibra);
    Boleto.LayoutRemessa = c400;
    Boleto.DataGeracao = rtl::EncodeDateTime(2024, 6, 12, 9, 30, 15, 0);
    TRUViCedente& c = Boleto.Cedente();
    c.NomeCedente = "Distribuidora Exemplo Ltda";
    c.SetCNPJCPF("11.222.333/0001-81");
    c.SetAgencia("1234");
    c.SetConta("123456789");
    c.CodigoCedente = "00001234567890123456";
    TRUViTitulo& t = Boleto.CriarTituloNaLista();
    t.SetCarteira("D");
    t.SetNossoNumero("1");
    t.NumeroDocumento = "NF1";
    t.EspecieDoc = "DM";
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
    return LinhasFibra(qvtest::ReadFile(Boleto.GerarRemessa(1)));
  }
  void Ler(const std::string& bytes) {
    const std::string arquivo = Dir.File("retorno.ret");
    qvtest::WriteFile(arquivo, bytes);
    Boleto.NomeArqRetorno = arquivo;
    Boleto.LerRetorno();
  }
};

std::vector<std::string> RetornoFibra() {
  return LinhasFibra(qvtest::ReadFile(qvtest::FixturePath("boleto/banco_fibra/retorno400.ret")));
}

TEST(Fibra, DigitoECarteiraNoCampoLivreENoDetalhe) {
  // Agency 1234, carteira 110 (for "D") and own number 1: the weighted sum is 19, the digit 1.
  for (const char* carteira : {"D", "110"}) {
    SCOPED_TRACE(carteira);
    TCasoFibra c;
    c.Titulo->SetCarteira(carteira);
    TRUViBanco& banco = c.Boleto.Banco();
    const std::string codigo = banco.MontarCodigoBarras(*c.Titulo);
    EXPECT_EQ(codigo.substr(19), "1234110000000000000000011");
    const std::vector<std::string> l = c.Remessa();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(ColFibra(l[1], 63, 73), "00000000011");
    EXPECT_EQ(ColFibra(l[1], 108, 108), "D");
  }
}

TEST(Fibra, MultaEDiasParaAMulta) {
  const struct {
    double Percentual;
    bool Fixa;
    int DiasMulta;  // from the due date; 0 for no DataMulta
    const char* Tipo;
    const char* Multa;
    const char* Dias;
  } kCasos[] = {
      {2, false, 10, "1", "0000000000200", "10"},
      {0, false, 0, "0", "0000000000000", "00"},
      {5, true, -3, "2", "0000000000500", "00"},
  };
  for (const auto& k : kCasos) {
    SCOPED_TRACE(k.Tipo);
    TCasoFibra c;
    c.Titulo->PercentualMulta = k.Percentual;
    c.Titulo->MultaValorFixo = k.Fixa;
    if (k.DiasMulta) c.Titulo->DataMulta = c.Titulo->Vencimento() + k.DiasMulta;
    const std::vector<std::string> l = c.Remessa();
    EXPECT_EQ(ColFibra(l[1], 90, 90), k.Tipo);
    EXPECT_EQ(ColFibra(l[1], 91, 103), k.Multa);
    EXPECT_EQ(ColFibra(l[1], 104, 105), k.Dias);
  }
  TCasoFibra c;
  c.Titulo->PercentualMulta = 2;
  c.Titulo->DataMulta = c.Titulo->Vencimento() + 120;
  EXPECT_NE(Mensagem([&] { c.Remessa(); }).find("DataMulta"), std::string::npos);
}

TEST(Fibra, RegistrosDeNFeEDoSacadorAvalista) {
  {
    TCasoFibra c;
    for (int i = 1; i <= 4; ++i) {
      TRUViDadosNFe& n = c.Titulo->ListaDadosNFe.New();
      n.NumNFe = "nf" + std::to_string(i);
      n.ValorNFe = rtl::Currency(62.5);
      n.EmissaoNFe = rtl::EncodeDate(2024, 6, 10);
      n.ChaveNFe = std::string(43, '4') + std::to_string(i);
    }
    TRUViSacadoAvalista& a = c.Titulo->Sacado.SacadoAvalista;
    a.NomeAvalista = "Avalista Garantidor SA";
    a.Pessoa = pJuridica;
    a.CNPJCPF = "11.222.333/0001-81";
    a.CEP = "90000-000";
    const std::vector<std::string> l = c.Remessa();
    ASSERT_EQ(l.size(), 6u);
    for (std::size_t i = 0; i < l.size(); ++i) {
      EXPECT_EQ(l[i].size(), 400u);
      EXPECT_EQ(std::stoi(ColFibra(l[i], 395, 400)), static_cast<int>(i + 1));
    }
    EXPECT_EQ(ColFibra(l[1], 352, 381), "AVALISTA GARANTIDOR SA        ");
    EXPECT_EQ(ColFibra(l[2], 1, 1), "4");
    EXPECT_EQ(ColFibra(l[2], 2, 81), "nf1            000000000625010062024" + std::string(43, '4') + "1");
    EXPECT_EQ(ColFibra(l[2], 162, 176), "nf3            ");
    EXPECT_EQ(ColFibra(l[2], 395, 400), "000003");
    EXPECT_EQ(ColFibra(l[3], 2, 16), "nf4            ");
    const std::string semNota = std::string(15, ' ') + std::string(65, '0');
    EXPECT_EQ(ColFibra(l[3], 82, 241), semNota + semNota);
    EXPECT_EQ(ColFibra(l[3], 395, 400), "000004");
    EXPECT_EQ(ColFibra(l[4], 1, 1), "5");
    EXPECT_EQ(ColFibra(l[4], 122, 137), "0211222333000181");
    EXPECT_EQ(ColFibra(l[4], 190, 197), "90000000");
    EXPECT_EQ(ColFibra(l[4], 395, 400), "000005");
    EXPECT_EQ(ColFibra(l[5], 1, 1), "9");
  }
  // A guarantor without a document has no record of its own; its name is still in the detail.
  TCasoFibra c;
  c.Titulo->Sacado.SacadoAvalista.NomeAvalista = "Fiador";
  const std::vector<std::string> l = c.Remessa();
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(rtl::Trim(ColFibra(l[1], 352, 381)), "FIADOR");
  EXPECT_EQ(ColFibra(l[2], 1, 1), "9");
}

TEST(Fibra, TabelasDePefisaEDescricoesProprias) {
  TCasoFibra c;
  TRUViBanco& banco = c.Boleto.Banco();
  EXPECT_EQ(banco.CodOcorrenciaToTipo(21), toRetornoConfInstrucaoNaoProtestar);
  EXPECT_EQ(banco.TipoOcorrenciaToCod(toRetornoConfInstrucaoNaoProtestar), "21");
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoConfInstrucaoNaoProtestar), "");
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoBaixaSimples), "09-Baixa Automática");
  EXPECT_EQ(banco.TipoOcorrenciaToCod(toRetornoOutrasOcorrencias), "02");
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), "");
  EXPECT_EQ(banco.TipoOcorrenciaToCodRemessa(toRemessaRegistrar), "01");
  EXPECT_EQ(banco.TipoOcorrenciaToCodRemessa(toRemessaNaoProtestar), "01");
  EXPECT_EQ(banco.TipoOcorrenciaToCodRemessa(toRemessaCancelarInstrucaoProtestoBaixa), "18");
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(31), toRemessaRegistrar);
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 9001), "");
  // An especie outside the table goes as it stands, and one that does not fit is refused.
  c.Titulo->EspecieDoc = "dm";
  EXPECT_EQ(ColFibra(c.Remessa()[1], 148, 149), "01");
  c.Titulo->EspecieDoc = "FAT";
  EXPECT_NE(Mensagem([&] { c.Remessa(); }).find("Espécie do título"), std::string::npos);
  c.Titulo->EspecieDoc = "DM";
  c.Boleto.LayoutRemessa = c240;
  EXPECT_EQ(Mensagem([&] { c.Remessa(); }), "Não implementado CNAB240");
}

TEST(Fibra, RetornoVencimentoSemDataNovaETextoDaRecusa) {
  std::vector<std::string> l = RetornoFibra();
  ASSERT_EQ(l.size(), 4u);
  l[1].replace(118, 6, "180624");
  l[1].replace(146, 6, "000000");
  TCasoFibra c;
  c.Ler(JuntarFibra(l));
  ASSERT_EQ(c.Boleto.ListadeBoletos().Count(), 2);
  EXPECT_EQ(c.Boleto.ListadeBoletos()[0].Vencimento(), rtl::EncodeDate(2024, 6, 18));
  TRUViTitulo& recusado = c.Boleto.ListadeBoletos()[1];
  ASSERT_EQ(recusado.DescricaoMotivoRejeicaoComando.Count(), 1);
  EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando[0].size(), 140u);
  EXPECT_EQ(rtl::Trim(recusado.DescricaoMotivoRejeicaoComando[0]), "9999-CEP DO SACADO INVALIDO");
  EXPECT_EQ(recusado.ValorDesconto, rtl::Currency(0));
}

TEST(Fibra, RetornoDeOutroConvenioBancoOuSemDetalheRecusado) {
  const std::vector<std::string> l = RetornoFibra();
  {
    TCasoFibra c;
    c.Boleto.Cedente().CodigoCedente = "99999999999999999999";
    EXPECT_EQ(Mensagem([&] { c.Ler(JuntarFibra(l)); }),
              "Convênio: 00001234567890123456 do arquivo não correspondem aos dados do Cedente!");
    EXPECT_EQ(c.Boleto.ListadeBoletos().Count(), 0);
  }
  {
    TCasoFibra c;
    c.Boleto.LeCedenteRetorno = true;
    c.Boleto.Cedente().CodigoCedente = "99999999999999999999";
    c.Ler(JuntarFibra(l));
    EXPECT_EQ(c.Boleto.ListadeBoletos().Count(), 2);
    EXPECT_EQ(c.Boleto.Cedente().Agencia(), "1234");
    EXPECT_EQ(c.Boleto.Cedente().NomeCedente, "DISTRIBUIDORA EXEMPLO LTDA");
  }
  TCasoFibra c;
  EXPECT_EQ(Mensagem([&] { c.Ler(l[0] + "\r\n" + l.back() + "\r\n"); }),
            c.Dir.File("retorno.ret") + ": o arquivo de retorno do FIBRA não tem registro de detalhe");
}

}  // namespace
}  // namespace boleto
