// ISSBarueri's NFS-e reader: the return file's fixed-width note (header 1, note 2, items 3,
// other values 4) laid out here by the municipality's positions, and the municipality's XML
// of a "serviço prestado" answer and of a received note (hand-written samples in
// tests/fixtures/nfse/issbarueri/).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/providers/issbarueri_proprio.h"
#include "platform/rtl/datetime.h"
#include "tests/support/test_support.h"

namespace nfse::teste {
namespace {

// A line of `largura` blank characters with each UTF-8 text put at its 1-based character
// position.
std::string Linha(std::size_t largura,
                  std::initializer_list<std::pair<std::size_t, std::string>> campos) {
  std::vector<std::string> caracteres(largura, " ");
  for (const auto& [posicao, texto] : campos) {
    std::size_t k = posicao - 1;
    for (std::size_t i = 0; i < texto.size(); ++k) {
      std::size_t n = 1;
      while (i + n < texto.size() && (static_cast<unsigned char>(texto[i + n]) & 0xC0) == 0x80) ++n;
      caracteres.at(k) = texto.substr(i, n);
      i += n;
    }
  }
  std::string l;
  for (const std::string& c : caracteres) l += c;
  return l;
}

const std::string kCabecalho = Linha(31, {{1, "1"}, {2, "12345"}, {9, "PMB002"}, {15, "00000000077"}});

std::string Registro2(const std::string& hora, const std::string& situacao,
                      const std::string& cancelamento) {
  return Linha(1678, {{1, "2"},
                      {2, "E"},
                      {7, "000345"},
                      {13, "20250307"},
                      {21, hora},
                      {27, "ABCD1234EFGH"},
                      {51, "A"},
                      {55, "0000000012"},
                      {65, "2"},
                      {66, "S"},
                      {67, situacao},
                      {68, cancelamento},
                      {94, "12345678909"},
                      {108, "José da Silva"},
                      {208, "Av. Brasil"},
                      {308, "55"},
                      {317, "Sala 2"},
                      {337, "Jardim"},
                      {377, "Sao Paulo"},
                      {417, "SP"},
                      {419, "01001000"},
                      {427, "Brasil"},
                      {477, "jose@exemplo.invalid"},
                      {629, "Troca de oleo|Revisao"},
                      {1629, "ID-345"}});
}

std::string Registro3(const std::string& quantidade, const std::string& descricao,
                      const std::string& valor) {
  return Linha(95, {{1, "3"}, {2, quantidade}, {8, descricao}, {68, "1401"}, {77, valor}, {92, "0500"}});
}

class LeitorISSBarueri : public ::testing::Test {
protected:
  LeitorISSBarueri() {
    nfse.SetProvedor(proISSBarueri, ve100, false);
    nfse.Provider()->GetConfigGeral().QuebradeLinha = "|";
  }

  TNFSe LerNota(const std::string& texto, TtpXML* tipo = nullptr) {
    TNFSe n;
    auto r = TNFSeRClass::Criar<TNFSeR_ISSBarueri>(*nfse.Provider());
    r->SetNFSe(n);
    r->SetArquivo(texto);
    EXPECT_TRUE(r->LerXml());
    EXPECT_EQ(n.tpXML, txmlNFSe);
    if (tipo != nullptr) *tipo = r->tpXML;
    return n;
  }

  TRUViNFSeX nfse;
};

TEST_F(LeitorISSBarueri, NotaDoArquivoDeRetorno) {
  const std::string texto = kCabecalho + "\r\n" + Registro2("143510", "E", "") + "\r\n" +
                            Registro3("000002", "Troca|de oleo", "000000000050000") + "\r\n" +
                            Registro3("000001", "Revisao", "000000000050000") + "\r\n" +
                            Linha(18, {{1, "4"}, {2, "01"}, {4, "000000000002250"}}) + "\r\n" +
                            Linha(18, {{1, "4"}, {2, "VN"}, {4, "000000000123400"}}) + "\r\n" +
                            Linha(38, {{1, "9"}, {2, "0000007"}}) + "\r\n";
  TtpXML tipo = txmlRPS;
  const TNFSe n = LerNota(texto, &tipo);
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "12345");
  EXPECT_EQ(n.Numero, "000345");
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2025, 3, 7, 14, 35, 10, 0));
  EXPECT_EQ(n.CodigoVerificacao, "ABCD1234EFGH");
  EXPECT_EQ(n.IdentificacaoRps.Serie, "A");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "0000000012");
  EXPECT_EQ(n.TipoTributacaoRPS, ttTribforaMun);
  EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
  EXPECT_EQ(n.SituacaoNfse, snNormal);
  EXPECT_FALSE(n.NfseCancelamento.Sucesso);
  // Positions count characters: the accented name does not shift the fields after it.
  EXPECT_EQ(n.Tomador.RazaoSocial, "José da Silva");
  EXPECT_EQ(n.Tomador.Endereco.Endereco, "Av. Brasil");
  EXPECT_EQ(n.Tomador.Endereco.Numero, "55");
  EXPECT_EQ(n.Tomador.Endereco.Complemento, "Sala 2");
  EXPECT_EQ(n.Tomador.Endereco.Bairro, "Jardim");
  EXPECT_EQ(n.Tomador.Endereco.xMunicipio, "Sao Paulo");
  EXPECT_EQ(n.Tomador.Endereco.UF, "SP");
  EXPECT_EQ(n.Tomador.Endereco.CEP, "01001000");
  EXPECT_EQ(n.Tomador.Endereco.xPais, "Brasil");
  EXPECT_EQ(n.Tomador.Contato.Email, "jose@exemplo.invalid");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(n.Servico.Discriminacao, "Troca de oleo\r\nRevisao");

  ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
  const TItemServicoCollectionItem& i = n.Servico.ItemServico.Items(0);
  EXPECT_EQ(i.Quantidade, 2);
  EXPECT_EQ(i.Descricao, "Troca\r\nde oleo");
  EXPECT_EQ(i.CodServ, "1401");
  EXPECT_DOUBLE_EQ(i.ValorUnitario, 500);
  EXPECT_DOUBLE_EQ(i.Aliquota, 5);
  EXPECT_DOUBLE_EQ(i.ValorIRRF, 22.5);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIr, 22.5);
  // The "VN" value replaces quantity times unit value of the first item only.
  EXPECT_DOUBLE_EQ(i.ValorTotal, 1234);
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(1).ValorTotal, 500);
  EXPECT_EQ(n.Servico.Descricao, "Revisao");
  EXPECT_EQ(n.Servico.CodigoMunicipio, "1401");
}

TEST_F(LeitorISSBarueri, HoraECancelamentoDoRegistro2) {
  struct TCaso {
    std::string hora, situacao, cancelamento;
    rtl::TDateTime emissao;
    TStatusNFSe status;
    bool cancelada;
  };
  const TCaso casos[] = {
      {"", "E", "", rtl::EncodeDate(2025, 3, 7), snNormal, false},
      {"143510", "C", "20250309", rtl::EncodeDateTime(2025, 3, 7, 14, 35, 10, 0), snCancelado, true},
      {"", "C", "", rtl::EncodeDate(2025, 3, 7), snCancelado, false},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.hora + "/" + c.situacao + "/" + c.cancelamento);
    const TNFSe n = LerNota(kCabecalho + "\r\n" + Registro2(c.hora, c.situacao, c.cancelamento));
    EXPECT_EQ(n.DataEmissao, c.emissao);
    EXPECT_EQ(n.SituacaoNfse, c.status);
    EXPECT_EQ(n.NfseCancelamento.Sucesso, c.cancelada);
    if (c.cancelada) {
      EXPECT_EQ(n.NfseCancelamento.DataHora, rtl::EncodeDate(2025, 3, 9));
    }
  }
}

// A header alone gives the remessa identification after "PMB002"; a record 4 before any
// item and blank lines are passed over.
TEST_F(LeitorISSBarueri, CabecalhoELinhasSemItem) {
  const TNFSe n = LerNota(kCabecalho + "\r\n\r\n" + Linha(18, {{1, "4"}, {2, "01"}, {4, "1"}}) + "\n");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "00000000077");
  EXPECT_EQ(n.Servico.ItemServico.Count(), 0);
  EXPECT_EQ(n.Servico.Valores.ValorIr, 0);
}

TEST_F(LeitorISSBarueri, NotaDoServicoPrestadoEmXml) {
  TtpXML tipo = txmlRPS;
  const TNFSe n =
      LerNota(qvtest::ReadFile(qvtest::FixturePath("nfse/issbarueri/servprestado.xml")), &tipo);
  EXPECT_EQ(tipo, txmlNFSe);
  // Only the first note of the list.
  EXPECT_EQ(n.Numero, "345");
  EXPECT_EQ(n.SeriePrestacao, "E");
  EXPECT_EQ(n.CodigoVerificacao, "ABCD1234EFGH");
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2025, 3, 7, 14, 35, 10, 123));
  EXPECT_EQ(n.Prestador.RazaoSocial, "Oficina Exemplo Ltda");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(n.Prestador.Endereco.xMunicipio, "Barueri");
  EXPECT_EQ(n.Prestador.Endereco.CEP, "06401000");
  // The declaration named DeclaracaoPrestacaoServico, the service group named Servico.
  EXPECT_EQ(n.Competencia, rtl::EncodeDate(2025, 3, 1));
  EXPECT_EQ(n.DataEmissaoRps, rtl::EncodeDateTime(2025, 3, 6, 9, 0, 0, 0));
  EXPECT_EQ(n.IdentificacaoRps.Numero, "12");
  EXPECT_EQ(n.IdentificacaoRps.Serie, "A");
  EXPECT_EQ(n.Servico.CodigoMunicipio, "1401");
  EXPECT_EQ(n.Servico.Descricao, "Manutencao\r\nde maquinas");
  EXPECT_EQ(n.Servico.Discriminacao, "Troca de oleo\r\nRevisao");
  EXPECT_EQ(n.InformacoesComplementares, "Tributado em Barueri");
  const TValores& v = n.Servico.Valores;
  EXPECT_EQ(v.IssRetido, stNormal);
  EXPECT_DOUBLE_EQ(v.ValorServicos, 1500);
  EXPECT_DOUBLE_EQ(v.RetencoesFederais, 9.75 + 45 + 22.5 + 15);
  EXPECT_DOUBLE_EQ(v.ValorTotalTributos, 200.10);
  // ValoresNfe comes last: its rate and ISS win.
  EXPECT_DOUBLE_EQ(v.Aliquota, 5);
  EXPECT_DOUBLE_EQ(v.ValorIss, 75);
  EXPECT_DOUBLE_EQ(v.BaseCalculo, 1500);
  EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, 1407.75);
  EXPECT_DOUBLE_EQ(v.ValorTotalNotaFiscal, 1500);
  EXPECT_EQ(n.FormaPagamento, 3);
  ASSERT_EQ(n.CondicaoPagamento.Parcelas.Count(), 1);
  EXPECT_EQ(n.CondicaoPagamento.Parcelas.Items(0).Parcela, "F-77");
  EXPECT_DOUBLE_EQ(n.CondicaoPagamento.Parcelas.Items(0).Valor, 1407.75);
  // An empty Cnpj gives the Cpf.
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.InscricaoMunicipal, "998877");
  EXPECT_EQ(n.Tomador.Contato.Email, "jose@exemplo.invalid");
  EXPECT_EQ(n.Tomador.Endereco.Complemento, "Sala 2");
  EXPECT_EQ(n.RegimeEspecialTributacao, retMicroempresaMunicipal);
  EXPECT_EQ(n.SituacaoNfse, snCancelado);
  EXPECT_TRUE(n.NfseCancelamento.Sucesso);
  EXPECT_EQ(n.NfseCancelamento.DataHora, rtl::EncodeDateTime(2025, 3, 8, 10, 11, 12, 0));
  EXPECT_EQ(n.MotivoCancelamento, "Dados incorretos");
}

// A received note (root CompNfe) is read from Nfe/InfNFe; an absent IssRetido reads as the
// table's first value, retention.
TEST_F(LeitorISSBarueri, NotaRecebidaEmXml) {
  const std::string lista = qvtest::ReadFile(qvtest::FixturePath("nfse/issbarueri/recebidas.xml"));
  const auto comp = [&](int k) {
    std::size_t i = 0;
    for (int j = 0; j <= k; ++j) i = lista.find("<CompNfe>", i + (j > 0));
    return lista.substr(i, lista.find("</CompNfe>", i) + 10 - i);
  };
  const TNFSe a = LerNota(comp(0));
  EXPECT_EQ(a.Numero, "501");
  EXPECT_EQ(a.Prestador.RazaoSocial, "Fornecedor Um");
  EXPECT_EQ(a.Tomador.IdentificacaoTomador.CpfCnpj, "11222333000181");
  EXPECT_DOUBLE_EQ(a.Servico.Valores.ValorServicos, 800);
  EXPECT_EQ(a.Servico.Valores.IssRetido, stRetencao);
  EXPECT_EQ(a.SituacaoNfse, snNormal);
  EXPECT_EQ(a.DataEmissao, rtl::EncodeDateTime(2025, 4, 2, 8, 30, 0, 0));
  const TNFSe b = LerNota(comp(1));
  EXPECT_EQ(b.Numero, "502");
  EXPECT_EQ(b.Servico.Valores.IssRetido, stRetencao);
  EXPECT_DOUBLE_EQ(b.Servico.Valores.ValorServicos, 120.5);
}

TEST_F(LeitorISSBarueri, EntradaVazia) {
  TNFSe n;
  auto r = TNFSeRClass::Criar<TNFSeR_ISSBarueri>(*nfse.Provider());
  r->SetNFSe(n);
  r->SetArquivo("");
  try {
    r->LerXml();
    FAIL() << "sem exceção";
  } catch (const ERUViNFSeException& e) {
    EXPECT_STREQ(e.what(), "Arquivo XML não carregado.");
  }
}

}  // namespace
}  // namespace nfse::teste
