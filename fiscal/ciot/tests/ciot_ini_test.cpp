#include "fiscal/ciot/ini/ciot_ini.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fiscal/ciot/ciot_exception.h"
#include "fiscal/ciot/model/ciot.h"
#include "fiscal/ciot/tests/ciot_exemplos.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace {

using namespace ciot;

std::string Gravar(TCIOT& c) { return TCIOTIniWriter(c).GravarIni(); }

void LerCiotIni(TCIOT& c, const std::string& ini) { TCIOTIniReader(c).LerIni(ini); }

using exemplos::Erro;

TEST(CIOTIni, CancelarIsExactlyFiveLines) {
  TCIOT c;
  c.Integradora.Operacao = opCancelar;
  c.CancelarOperacao.CodigoIdentificacaoOperacao = "123456789012";
  c.CancelarOperacao.Motivo = "Carga desistida";
  EXPECT_EQ(Gravar(c),
            "[infCIOT]\r\nOperacao=11\r\n[Cancelar]\r\nCodigoIdentificacaoOperacao=123456789012\r\n"
            "Motivo=Carga desistida\r\n");
}

TEST(CIOTIni, AdicionarRoundTripKeepsTripsDocumentsAndPayments) {
  TCIOT c;
  c.Integradora.Operacao = opAdicionar;
  TAdicionarOperacao& a = c.AdicionarOperacao;
  a.TipoViagem = Padrao;
  a.MatrizCNPJ = "12.345.678/0001-95";
  a.DataInicioViagem = 46372;  // 2026-12-16
  a.PesoCarga = 1234.5;
  a.CodigoTipoCarga = tpCargaGeral;
  for (const char* d : {"DOC-1", "DOC-2"}) {
    TViagemCollectionItem& v = a.Viagens.New();
    v.DocumentoViagem = d;
    v.TipoPagamento = Parceiro;
    v.Valores.TotalOperacao = 1500.25;
  }
  a.Viagens.Items(0).NotasFiscais.New().Numero = "101";
  a.Viagens.Items(0).NotasFiscais.New().Numero = "102";
  a.Viagens.Items(0).NotasFiscais.Items(1).TipoDeCalculo = QuebraIntegral;
  TPagamentoCollectionItem& p = a.Pagamentos.New();
  p.IdPagamentoCliente = "PG1";
  p.Valor = 10;
  p.Categoria = tcpQuitacao;
  a.Veiculos.New().SetPlaca("ABC1D23");
  a.Contratante.CpfOuCnpj = "12345678000195";
  a.Contratante.Telefones.Celular.DDD = 11;
  a.ObservacoesAoTransportador.New().Mensagem = "linha com = e \\ barra";

  const std::string ini = Gravar(c);
  const auto pos = [&](const char* s) { return ini.find(s); };
  ASSERT_NE(pos("[Viagem001]"), std::string::npos);
  EXPECT_LT(pos("[Viagem001]"), pos("[NotaFiscal001001]"));
  EXPECT_LT(pos("[NotaFiscal001001]"), pos("[NotaFiscal001002]"));
  EXPECT_LT(pos("[NotaFiscal001002]"), pos("[Viagem002]"));
  EXPECT_EQ(pos("\r\n\r\n"), std::string::npos);
  EXPECT_NE(pos("PesoCarga=1234,5"), std::string::npos);

  TCIOT lido;
  LerCiotIni(lido, ini);
  const TAdicionarOperacao& b = lido.AdicionarOperacao;
  EXPECT_EQ(lido.Integradora.Operacao, opAdicionar);
  EXPECT_EQ(b.TipoViagem, Padrao);
  EXPECT_EQ(b.MatrizCNPJ, "12.345.678/0001-95");
  EXPECT_DOUBLE_EQ(b.DataInicioViagem, 46372);
  EXPECT_DOUBLE_EQ(b.PesoCarga, 1234.5);
  EXPECT_EQ(b.CodigoTipoCarga, tpCargaGeral);
  ASSERT_EQ(b.Viagens.Count(), 2);
  EXPECT_EQ(b.Viagens.Items(0).TipoPagamento, Parceiro);
  EXPECT_DOUBLE_EQ(b.Viagens.Items(1).Valores.TotalOperacao, 1500.25);
  ASSERT_EQ(b.Viagens.Items(0).NotasFiscais.Count(), 2);
  EXPECT_EQ(b.Viagens.Items(0).NotasFiscais.Items(1).TipoDeCalculo, QuebraIntegral);
  EXPECT_EQ(b.Viagens.Items(1).NotasFiscais.Count(), 0);
  ASSERT_EQ(b.Pagamentos.Count(), 1);
  EXPECT_EQ(b.Pagamentos.Items(0).Categoria, tcpQuitacao);
  ASSERT_EQ(b.Veiculos.Count(), 1);
  EXPECT_EQ(b.Veiculos.Items(0).Placa(), "ABC1D23");
  EXPECT_EQ(b.Contratante.Telefones.Celular.DDD, 11);
  ASSERT_EQ(b.ObservacoesAoTransportador.Count(), 1);
  EXPECT_EQ(b.ObservacoesAoTransportador.Items(0).Mensagem, "linha com = e \\ barra");
  // What was written is written again, byte for byte.
  EXPECT_EQ(Gravar(lido), ini);

  // Reading twice into the same request doubles its lists.
  LerCiotIni(lido, ini);
  EXPECT_EQ(lido.AdicionarOperacao.Viagens.Count(), 4);
}

TEST(CIOTIni, ListsEndAtTheirMarker) {
  const std::string base =
      "[infCIOT]\nOperacao=6\n[AdicionarViagem]\nCodigoIdentificacaoOperacao=1\n"
      "[Viagem001]\nDocumentoViagem=A\n";
  struct Caso {
    const char* resto;
    int viagens;
  } casos[] = {
      {"[Viagem002]\nDocumentoViagem=\n[Viagem003]\nDocumentoViagem=C\n", 1},
      {"[Viagem002]\nDocumentoViagem=FIM\n[Viagem003]\nDocumentoViagem=C\n", 1},
      {"[Viagem002]\nDocumentoViagem=  \n", 1},
      {"[Viagem002]\nDocumentoViagem=B\n", 2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.resto);
    TCIOT ciot;
    LerCiotIni(ciot, base + c.resto);
    EXPECT_EQ(ciot.AdicionarViagem.Viagens.Count(), c.viagens);
  }
}

TEST(CIOTIni, ValuesAndDefaultsOfTheReader) {
  TCIOT c;
  LerCiotIni(c,
      "[infCIOT]\nOperacao=5\n[Adicionar]\nTipoViagem=4\n[Viagem001]\nDocumentoViagem=X\n"
      "[Veiculo1]\nPlaca=abc-1 d23\n");
  EXPECT_EQ(c.AdicionarOperacao.TipoViagem, Indefinido);
  EXPECT_EQ(c.AdicionarOperacao.Viagens.Items(0).TipoPagamento, TransferenciaBancaria);
  EXPECT_EQ(c.AdicionarOperacao.Veiculos.Items(0).Placa(), "abc1d23");

  TCIOT semOperacao;
  LerCiotIni(semOperacao, "[infCIOT]\nX=1\n[Login]\nSenha=nova\n");
  EXPECT_EQ(semOperacao.Integradora.Operacao, opLogin);

  // Login without "Usuario" keeps the credentials copied from the configuration.
  TCIOT login;
  login.Integradora.Usuario = "config";
  login.Integradora.Senha = "da-config";
  LerCiotIni(login, "[infCIOT]\nOperacao=0\n[Login]\nSenha=outra\n");
  EXPECT_EQ(login.Integradora.Usuario, "config");
  EXPECT_EQ(login.Integradora.Senha, "da-config");

  TCIOT fracionado;
  fracionado.Integradora.Operacao = opAdicionar;
  fracionado.AdicionarOperacao.TipoViagem = Fracionado;
  EXPECT_NE(Gravar(fracionado).find("\r\nTipoViagem=\r\n"), std::string::npos);
}

TEST(CIOTIni, Refusals) {
  qvtest::TTempDir dir;
  TCIOT rota;
  rota.Integradora.Operacao = opIncluirRota;
  TCIOT demais;
  demais.Integradora.Operacao = opRetificar;
  for (int i = 0; i < 10; ++i) demais.RetificarOperacao.Veiculos.New().SetPlaca("AAA000" + std::to_string(i));
  std::string dezVeiculos = "[infCIOT]\nOperacao=10\n[Retificar]\nCodigoIdentificacaoOperacao=1\n";
  for (int i = 1; i <= 10; ++i)
    dezVeiculos += "[Veiculo" + std::to_string(i) + "]\nPlaca=AAA000" + std::to_string(i) + "\n";
  struct Caso {
    std::function<void()> f;
    std::string mensagem;
  } casos[] = {
      {[&] { Gravar(rota); }, "Opção não implementada: IncluirRota"},
      {[] { TCIOT c; LerCiotIni(c, "[infCIOT]\nOperacao=18\n"); }, "Opção não implementada: IncluirRota"},
      {[] { TCIOT c; LerCiotIni(c, "[infCIOT]\nOperacao=40\n"); },
       "Valor inteiro inválido para TpOperacao: 40"},
      {[] { TCIOT c; LerCiotIni(c, ""); }, "String INI informada não é válida."},
      {[&] { TCIOT c; LerCiotIni(c, dir.File("falta.ini")); },
       "Arquivo: " + dir.File("falta.ini") + " não encontrado."},
      {[&] { Gravar(demais); }, "CIOT Inconsistente para gerar INI. Veiculo com mais de 9 itens."},
      {[&] { TCIOT c; LerCiotIni(c, dezVeiculos); }, "INI do CIOT com mais de 9 itens na lista Veiculo."},
      {[] { TCIOT c; LerCiotIni(c, "[infCIOT]\nOperacao=11\n[Cancelar]\nMotivo=a\n[cancelar]\nMotivo=b\n"); },
       "Seção [cancelar] repetida no INI do CIOT."},
  };
  for (const Caso& c : casos) EXPECT_EQ(Erro(c.f), c.mensagem);
}

}  // namespace
