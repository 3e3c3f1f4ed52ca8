// CNAB 240 and 400 files of the bank layouts: the field tables, one golden remittance and one
// return per bank and layout, the rules each bank's records and readers must keep, the
// engines, and the npm CNAB parsers as outside judges of the remittances.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "boleto/bancos/banco_ailos.h"
#include "boleto/bancos/banco_amazonia.h"
#include "boleto/bancos/banco_asbace.h"
#include "boleto/bancos/banco_banese.h"
#include "boleto/bancos/banco_banrisul.h"
#include "boleto/bancos/banco_brasil_sicoob.h"
#include "boleto/bancos/banco_caixa_sicob.h"
#include "boleto/bancos/banco_credisis.h"
#include "boleto/bancos/banco_unicred_es.h"
#include "boleto/bancos/bancos.h"
#include "boleto/boleto.h"
#include "boleto/cnab.h"
#include "boleto/tests/mensagem_erro.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace boleto {
namespace {

using testes::Mensagem;

rtl::TDateTime Dia(int d, int m, int a) { return rtl::EncodeDate(a, m, d); }

// --- Scenarios: the issuer and titles of each bank's fixtures --------------------------

struct TCenario {
  std::unique_ptr<TRUViBoleto> Boleto = std::make_unique<TRUViBoleto>();
  TRUViBoleto& b() { return *Boleto; }
  TRUViTitulo& Titulo(int i) { return b().ListadeBoletos()[i]; }
};

void Pagador(TRUViTitulo& t, int n) {
  TRUViSacado& s = t.Sacado;
  s.Pessoa = n % 2 ? pFisica : pJuridica;
  s.CNPJCPF = n % 2 ? "123.456.789-09" : "11.444.777/0001-61";
  s.NomeSacado = n % 2 ? "José da Silva Araújo" : "Comércio de Peças Lima Ltda";
  s.Logradouro = "Rua das Flores";
  s.Numero = std::to_string(100 + n);
  s.Complemento = "Sala 2";
  s.Bairro = "Centro";
  s.Cidade = "Porto Alegre";
  s.UF = "RS";
  s.CEP = "90010-150";
}

TRUViTitulo& NovoTitulo(TRUViBoleto& b, int n, const std::string& carteira, const std::string& nossoNumero,
                        rtl::TDateTime vencimento, rtl::Currency valor) {
  TRUViTitulo& t = b.CriarTituloNaLista();
  t.SetCarteira(carteira);
  t.SetNossoNumero(nossoNumero);
  t.NumeroDocumento = "NF" + std::to_string(1000 + n);
  t.SeuNumero = "PED-" + std::to_string(n);
  t.EspecieDoc = "DM";
  t.DataDocumento = Dia(10, 6, 2024);
  t.DataProcessamento = Dia(10, 6, 2024);
  t.SetVencimento(vencimento);
  t.SetValorDocumento(valor);
  Pagador(t, n);
  return t;
}

void Emissor(TRUViBoleto& b, TRUViTipoCobranca tipo, TRUViLayoutRemessa layout) {
  b.Banco().SetTipoCobranca(tipo);
  b.LayoutRemessa = layout;
  b.DataGeracao = rtl::EncodeDateTime(2024, 6, 12, 9, 30, 15, 0);
  TRUViCedente& c = b.Cedente();
  c.NomeCedente = "Distribuidora Exemplo Ltda";
  c.TipoInscricao = pJuridica;
  c.SetCNPJCPF("11.222.333/0001-81");
}

TCenario Caixa(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobCaixaEconomica, layout);
  b.Cedente().SetAgencia("01234");
  b.Cedente().SetConta("0000123456");
  b.Cedente().ContaDigito = "7";
  b.Cedente().CodigoCedente = "471205";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "RG", "123", Dia(20, 6, 2024), rtl::Currency(150));
  t1.CarteiraEnvio = tceCedente;
  t1.ValorMoraJuros = 0.5;
  t1.DataMoraJuros = Dia(21, 6, 2024);
  t1.PercentualMulta = 2;
  t1.ValorDesconto = rtl::Currency(5);
  t1.DataDesconto = Dia(15, 6, 2024);
  t1.DataProtesto = Dia(25, 6, 2024);
  t1.DiasDeProtesto = 5;
  t1.Mensagem.Add("Não receber após 30 dias");
  t1.Mensagem.Add("Juros de R$ 0,50 ao dia");
  t1.Mensagem.Add("Referente ao pedido 1");
  t1.Sacado.Email = "jose@exemplo.com.br";
  t1.Sacado.SacadoAvalista.NomeAvalista = "Avalista Garantidor SA";
  t1.Sacado.SacadoAvalista.Pessoa = pJuridica;
  t1.Sacado.SacadoAvalista.CNPJCPF = "11.222.333/0001-81";
  TRUViTitulo& t2 = NovoTitulo(b, 2, "RG", "124", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.CarteiraEnvio = tceCedente;
  t2.DataBaixa = Dia(30, 7, 2024);
  return c;
}

TCenario Santander(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobSantander, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("3456");
  ced.AgenciaDigito = "1";
  ced.SetConta("13001234");
  ced.ContaDigito = "5";
  ced.CodigoCedente = "1234567";
  ced.CodigoTransmissao = layout == c240 ? "345600001234567" : "34560123456713001234";
  ced.Modalidade = "101";
  ced.TipoCarteira = tctRegistrada;
  ced.PIX.TipoChavePIX = tchCNPJ;
  ced.PIX.Chave = "11222333000181";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "101", "98765", Dia(20, 6, 2024), rtl::Currency(150));
  t1.PercentualMulta = 2;
  t1.DataMulta = Dia(21, 6, 2024);
  t1.ValorMoraJuros = 0.15;
  t1.DataMoraJuros = Dia(21, 6, 2024);
  t1.DataProtesto = Dia(30, 6, 2024);
  t1.DiasDeProtesto = 10;
  t1.QrCode.txId = "TXID0001";
  for (const char* m : {"Linha um", "Linha dois", "Linha três", "Linha quatro", "Linha cinco", "Linha seis"})
    t1.Mensagem.Add(m);
  TRUViTitulo& t2 = NovoTitulo(b, 2, "101", "98766", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.QrCode.txId = "TXID0002";
  if (layout == c240) {
    TRUViTitulo& t3 = NovoTitulo(b, 3, "101", "98767", Dia(30, 6, 2024), rtl::Currency(10));
    t3.OcorrenciaOriginal.Tipo = toRemessaBaixar;
  }
  return c;
}

TCenario Banrisul(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBanrisul, layout);
  if (layout == c240) {
    b.Banco().SetLayoutVersaoArquivo(103);
    b.Banco().SetLayoutVersaoLote(60);
  }
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("0010");
  ced.AgenciaDigito = "8";
  ced.SetConta("0601234560");
  ced.ContaDigito = "3";
  ced.CodigoCedente = "0012345";
  ced.Convenio = "0010123456789";
  ced.PIX.Chave = layout == c240 ? "financeiro@exemplo.com.br" : "";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "1", "00000001", Dia(20, 6, 2024), rtl::Currency(150));
  t1.PercentualMulta = 2;
  t1.DataMulta = Dia(21, 6, 2024);
  t1.SetCodigoMora("1");
  t1.ValorMoraJuros = 0.5;
  t1.DataMoraJuros = Dia(21, 6, 2024);
  t1.DataProtesto = Dia(30, 6, 2024);
  t1.Mensagem.Add("Não receber após o vencimento");
  TRUViDadosNFe& nfe = t1.ListaDadosNFe.New();
  nfe.NumNFe = "000123";
  nfe.ValorNFe = rtl::Currency(150);
  nfe.EmissaoNFe = Dia(10, 6, 2024);
  nfe.ChaveNFe = "43240611222333000181550010000001231000001234";
  TRUViTitulo& t2 = NovoTitulo(b, 2, "1", "00000002", Dia(30, 6, 2024), rtl::Currency(50.25));
  t2.DataBaixa = Dia(30, 7, 2024);
  return c;
}

TCenario Safra(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBancoSafra, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1234");
  ced.AgenciaDigito = "5";
  ced.SetConta("12345678");
  ced.ContaDigito = "9";
  ced.CodigoCedente = "01234123456789";
  ced.TipoCarteira = tctRegistrada;
  TRUViTitulo& t1 = NovoTitulo(b, 1, "1", "1234567", Dia(20, 6, 2024), rtl::Currency(100));
  t1.ValorMoraJuros = 0.5;
  t1.DataMoraJuros = Dia(21, 6, 2024);
  t1.PercentualMulta = 2;
  t1.DataMulta = Dia(21, 6, 2024);
  t1.ValorDesconto = rtl::Currency(5);
  t1.DataDesconto = Dia(15, 6, 2024);
  t1.TipoDesconto = tdValorFixoAteDataInformada;
  t1.DataProtesto = Dia(25, 6, 2024);
  t1.DiasDeProtesto = 5;
  t1.Instrucao1 = layout == c240 ? "7" : "16";
  t1.Mensagem.Add("Não receber após 30 dias");
  t1.Mensagem.Add("Juros de R$ 0,50 ao dia");
  t1.Sacado.SacadoAvalista.NomeAvalista = "Avalista Garantidor SA";
  t1.Sacado.SacadoAvalista.Pessoa = pJuridica;
  t1.Sacado.SacadoAvalista.CNPJCPF = "11.222.333/0001-81";
  TRUViTitulo& t2 = NovoTitulo(b, 2, "1", "1234568", Dia(30, 6, 2024), rtl::Currency(50.25));
  t2.DataBaixa = Dia(30, 7, 2024);
  t2.Instrucao3 = "2";
  if (layout == c240) t2.OcorrenciaOriginal.Tipo = toRemessaBaixar;
  return c;
}

TCenario Sicoob(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBancoob, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("3069");
  ced.AgenciaDigito = "1";
  ced.SetConta("123456");
  ced.ContaDigito = "7";
  ced.CodigoCedente = "123456";
  ced.Modalidade = "01";
  ced.Convenio = "123456";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "1", "1", Dia(20, 6, 2024), rtl::Currency(150));
  t1.ValorMoraJuros = 1.5;
  t1.CodigoMoraJuros = cjTaxaMensal;
  t1.DataMoraJuros = Dia(21, 6, 2024);
  t1.PercentualMulta = 2;
  t1.DataMulta = Dia(21, 6, 2024);
  t1.ValorDesconto = rtl::Currency(5);
  t1.DataDesconto = Dia(15, 6, 2024);
  t1.TipoDesconto = tdValorFixoAteDataInformada;
  t1.CodigoNegativacao = cnProtestarCorrido;
  t1.DiasDeProtesto = 5;
  t1.Instrucao1 = "1";
  t1.Mensagem.Add("Não receber após 30 dias");
  t1.Mensagem.Add(" Juros de 1,5% ao mês ");
  t1.Sacado.SacadoAvalista.NomeAvalista = "Avalista Garantidor SA";
  t1.Sacado.SacadoAvalista.Pessoa = pJuridica;
  t1.Sacado.SacadoAvalista.CNPJCPF = "11.222.333/0001-81";
  TRUViTitulo& t2 = NovoTitulo(b, 2, "1", "2", Dia(30, 6, 2024), rtl::Currency(50.25));
  t2.EspecieDoc = "RC";
  return c;
}

// Cresol SC/RS and Cresol share the issuer and titles.
TCenario Cresol(TRUViTipoCobranca tipo, TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, tipo, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1234");
  ced.AgenciaDigito = "5";
  ced.SetConta("1234567");
  ced.ContaDigito = "8";
  ced.Convenio = "4567890";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "09", "1", Dia(20, 6, 2024), rtl::Currency(250));
  t1.ValorMoraJuros = 0.1;
  t1.CodigoMoraJuros = cjValorDia;
  t1.DataMoraJuros = Dia(21, 6, 2024);
  t1.PercentualMulta = 5;
  t1.MultaValorFixo = true;
  t1.ValorDesconto = rtl::Currency(5);
  t1.DataDesconto = Dia(15, 6, 2024);
  t1.TipoDesconto = tdValorFixoAteDataInformada;
  t1.TipoDiasProtesto = diUteis;
  t1.DiasDeProtesto = 5;
  t1.Mensagem.Add("Não receber após 30 dias");
  t1.Mensagem.Add("Juros de R$ 0,10 ao dia");
  t1.Mensagem.Add("Referente ao pedido 1");
  TRUViTitulo& t2 = NovoTitulo(b, 2, "09", "2", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.Mensagem.Add("Uma linha só");
  return c;
}
TCenario CresolSCRS(TRUViLayoutRemessa layout) { return Cresol(cobBancoCresolSCRS, layout); }
TCenario Cresol133(TRUViLayoutRemessa layout) { return Cresol(cobBancoCresol, layout); }

// One title of each carteira total: simples (11), caucionada (13) and desconto (01).
TCenario Banestes(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBanestes, layout);
  b.Cedente().SetAgencia("123");
  b.Cedente().SetConta("00000123456");
  TRUViTitulo& t1 = NovoTitulo(b, 1, "11", "1", Dia(20, 6, 2024), rtl::Currency(150));
  t1.PercentualMulta = 2;
  t1.DataMulta = Dia(21, 6, 2024);
  t1.SetCodigoMora("1");
  t1.ValorMoraJuros = 0.5;
  t1.DataMoraJuros = Dia(21, 6, 2024);
  t1.ValorDesconto = rtl::Currency(5);
  t1.DataDesconto = Dia(15, 6, 2024);
  t1.TipoDesconto = tdValorFixoAteDataInformada;
  t1.CodigoNegativacao = cnProtestarCorrido;
  t1.DataProtesto = Dia(30, 6, 2024);
  t1.DiasDeProtesto = 10;
  t1.Mensagem.Add("Não receber após 30 dias");
  t1.Mensagem.Add("Juros de R$ 0,50 ao dia");
  TRUViTitulo& t2 = NovoTitulo(b, 2, "13", "2", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.DataBaixa = Dia(30, 7, 2024);
  TRUViTitulo& t3 = NovoTitulo(b, 3, "01", "3", Dia(30, 6, 2024), rtl::Currency(10));
  t3.OcorrenciaOriginal.Tipo = toRemessaBaixar;
  return c;
}

TCenario Banese(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBanese, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("05");
  ced.SetConta("12345");
  ced.ContaDigito = "6";
  ced.CodigoCedente = "123456";
  ced.Convenio = "123456";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "11", "1", Dia(20, 6, 2024), rtl::Currency(150));
  t1.PercentualMulta = 2;
  t1.ValorMoraJuros = 0.5;
  t1.DataMoraJuros = Dia(21, 6, 2024);
  t1.ValorDesconto = rtl::Currency(5);
  t1.DataDesconto = Dia(15, 6, 2024);
  t1.DataProtesto = Dia(30, 6, 2024);
  t1.DiasDeProtesto = 10;
  t1.Mensagem.Add("Não receber após 30 dias");
  TRUViTitulo& t2 = NovoTitulo(b, 2, "12", "2", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.DataBaixa = Dia(30, 7, 2024);
  t2.Instrucao1 = "1";
  t2.Instrucao2 = "3";
  return c;
}

TCenario BRB(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBRB, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1");
  ced.AgenciaDigito = "0";
  ced.SetConta("2345");
  ced.ContaDigito = "6";
  ced.Modalidade = "2";
  ced.Convenio = "12";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "1", "12", Dia(20, 6, 2024), rtl::Currency(150));
  t1.ValorMoraJuros = 0.5;
  t1.PercentualMulta = 2;
  t1.DataLimitePagto = t1.Vencimento();
  t1.DataProtesto = Dia(30, 6, 2024);
  t1.ValorDesconto = rtl::Currency(5);
  t1.DataDesconto = Dia(15, 6, 2024);
  TRUViTitulo& t2 = NovoTitulo(b, 2, "1", "13", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.DataLimitePagto = Dia(5, 7, 2024);
  t2.EspecieDoc = "NP";
  return c;
}

TCenario Mercantil(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBancoMercantil, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1234");
  ced.AgenciaDigito = "5";
  ced.SetConta("12345678");
  ced.ContaDigito = "9";
  ced.CodigoCedente = "123456789";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "01", "1", Dia(20, 6, 2024), rtl::Currency(150));
  t1.PercentualMulta = 2;
  t1.ValorMoraJuros = 0.5;
  t1.ValorDesconto = rtl::Currency(5);
  t1.DataDesconto = Dia(15, 6, 2024);
  t1.Instrucao1 = "1";
  t1.Sacado.SacadoAvalista.NomeAvalista = "Avalista Garantidor SA";
  TRUViTitulo& t2 = NovoTitulo(b, 2, "01", "2", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.OcorrenciaOriginal.Tipo = toRemessaAlterarNumeroControle;
  return c;
}

TCenario Credisis(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobCrediSIS, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("0001");
  ced.AgenciaDigito = "0";
  ced.SetConta("12345");
  ced.ContaDigito = "6";
  // Seven characters: the CNAB 400 details are of type 7.
  ced.Convenio = "1234567";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "18", "123", Dia(20, 6, 2024), rtl::Currency(250));
  t1.ValorMoraJuros = 0.1;
  t1.DataMoraJuros = Dia(21, 6, 2024);
  t1.PercentualMulta = 2;
  t1.DataMulta = Dia(21, 6, 2024);
  t1.ValorDesconto = rtl::Currency(5);
  t1.DataDesconto = Dia(15, 6, 2024);
  t1.DataProtesto = Dia(25, 6, 2024);
  t1.Mensagem.Add("Não receber após 30 dias");
  TRUViTitulo& t2 = NovoTitulo(b, 2, "18", "124", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.EspecieDoc = "RC";
  t2.ValorDesconto = rtl::Currency(3);
  t2.DataDesconto = Dia(1, 1, 2000);
  return c;
}

TCenario Ailos(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBancoAilos, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1234");
  ced.AgenciaDigito = "5";
  ced.SetConta("6093");
  ced.ContaDigito = "2";
  ced.Convenio = "123456";
  ced.Modalidade = "1";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "01", "3", Dia(20, 6, 2024), rtl::Currency(250));
  t1.ValorMoraJuros = 0.1;
  t1.CodigoMoraJuros = cjValorDia;
  t1.DataMoraJuros = Dia(21, 6, 2024);
  t1.PercentualMulta = 5;
  t1.MultaValorFixo = true;
  t1.CodigoNegativacao = cnProtestarCorrido;
  t1.DataProtesto = Dia(25, 6, 2024);
  t1.DiasDeProtesto = 5;
  t1.Mensagem.Add("Não receber após 30 dias");
  t1.Mensagem.Add("Juros de R$ 0,10 ao dia");
  TRUViTitulo& t2 = NovoTitulo(b, 2, "01", "4", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.EspecieDoc = "DMI";
  return c;
}

TCenario Amazonia(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBancoDaAmazonia, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("123");
  ced.AgenciaDigito = "4";
  // Eight digits, as the CNAB 400 header writes the account.
  ced.SetConta("21234567");
  ced.ContaDigito = "8";
  // Four characters: own numbers of 16 digits, CNAB 400 details of type 1.
  ced.Convenio = "1234";
  ced.CodigoCedente = "98765";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "017", "12345", Dia(20, 6, 2024), rtl::Currency(250));
  t1.ValorMoraJuros = 0.1;
  t1.DataMoraJuros = Dia(21, 6, 2024);
  t1.PercentualMulta = 2;
  t1.ValorDesconto = rtl::Currency(5);
  t1.DataDesconto = Dia(15, 6, 2024);
  t1.DataProtesto = Dia(30, 6, 2024);
  TRUViTitulo& t2 = NovoTitulo(b, 2, "017", "99999", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.DataBaixa = Dia(30, 7, 2024);
  return c;
}

TCenario CaixaSicobTitulos(TRUViLayoutRemessa layout, int titulos) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobCaixaSicob, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1234");
  ced.SetConta("1234");
  ced.ContaDigito = "3";
  ced.CodigoCedente = "87000001234";
  ced.Convenio = "870123";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "CR", "1234", Dia(20, 6, 2024), rtl::Currency(600));
  t1.PercentualMulta = 2;
  t1.ValorMoraJuros = 0.33;
  t1.ValorDesconto = rtl::Currency(5);
  t1.DataDesconto = Dia(15, 6, 2024);
  t1.DataProtesto = Dia(4, 8, 2024);
  t1.Mensagem.Add("Não receber após 30 dias");
  if (titulos == 1) return c;
  TRUViTitulo& t2 = NovoTitulo(b, 2, "SR", "5678", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.DataBaixa = Dia(30, 7, 2024);
  t2.EspecieDoc = "NP";
  return c;
}

TCenario CaixaSicob(TRUViLayoutRemessa layout) { return CaixaSicobTitulos(layout, 2); }

TCenario BrasilSicoob(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBancoDoBrasilSICOOB, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("3069");
  ced.AgenciaDigito = "4";
  ced.SetConta("123456");
  ced.ContaDigito = "7";
  ced.Convenio = "4455667788";
  ced.CodigoTransmissao = "1234567";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "17", "123", Dia(20, 6, 2024), rtl::Currency(150));
  t1.PercentualMulta = 2;
  t1.ValorMoraJuros = 0.5;
  t1.ValorDesconto = rtl::Currency(5);
  t1.DataDesconto = Dia(15, 6, 2024);
  t1.DataProtesto = Dia(20, 7, 2024);
  t1.Sacado.SacadoAvalista.NomeAvalista = "Avalista Garantidor SA";
  t1.Sacado.SacadoAvalista.Pessoa = pJuridica;
  t1.Sacado.SacadoAvalista.CNPJCPF = "11222333000181";
  TRUViTitulo& t2 = NovoTitulo(b, 2, "17", "124", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.EspecieDoc = "NP";
  t2.Sacado.Complemento.clear();
  return c;
}

TCenario SafraBradesco(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobSafraBradesco, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1234");
  ced.AgenciaDigito = "5";
  ced.SetConta("12345");
  ced.ContaDigito = "6";
  // Agency, its digit, account and digits: the code the bank's files carry.
  ced.CodigoCedente = "12345001234506";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "09", "1", Dia(20, 6, 2024), rtl::Currency(150));
  t1.ValorMoraJuros = 0.5;
  t1.PercentualMulta = 2;
  t1.DataMulta = Dia(21, 6, 2024);
  t1.ValorAbatimento = rtl::Currency(5);
  t1.DataProtesto = Dia(20, 7, 2024);
  t1.Instrucao2 = "10";
  TRUViTitulo& t2 = NovoTitulo(b, 2, "09", "2", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.EspecieDoc = "ME";
  t2.ValorDesconto = rtl::Currency(3);
  t2.DataDesconto = Dia(25, 6, 2024);
  return c;
}

TCenario UnicredRS(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobUnicredRS, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1234");
  ced.AgenciaDigito = "0";
  ced.SetConta("12345");
  ced.ContaDigito = "6";
  ced.CodigoCedente = "123456789";
  ced.Convenio = "998877";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "21", "1", Dia(20, 6, 2024), rtl::Currency(150));
  t1.ValorMoraJuros = 0.5;
  t1.CodigoMoraJuros = cjValorDia;
  t1.DataProtesto = Dia(30, 6, 2024);
  t1.DiasDeProtesto = 10;
  TRUViTitulo& t2 = NovoTitulo(b, 2, "21", "2", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.PercentualMulta = 2.5;
  t2.CodigoMulta = cmPercentual;
  t2.ValorDesconto = rtl::Currency(3);
  t2.DataDesconto = Dia(25, 6, 2024);
  t2.CodigoDesconto = cdValorFixo;
  return c;
}

TCenario UnicredSC(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobUnicredSC, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1234");
  ced.AgenciaDigito = "0";
  ced.SetConta("1234567");
  ced.ContaDigito = "8";
  ced.CodigoCedente = "123456789";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "9", "1", Dia(20, 6, 2024), rtl::Currency(150));
  t1.ValorMoraJuros = 0.5;
  t1.CodigoMoraJuros = cjValorDia;
  t1.DataProtesto = Dia(30, 6, 2024);
  t1.DiasDeProtesto = 10;
  t1.Mensagem.Add("Nao receber apos o vencimento");
  // A fixed fine of 10.00 on 500.00 goes as 2 %.
  TRUViTitulo& t2 = NovoTitulo(b, 2, "9", "2", Dia(30, 6, 2024), rtl::Currency(500));
  t2.PercentualMulta = 10;
  t2.MultaValorFixo = true;
  t2.CodigoMulta = cmValorFixo;
  t2.ValorDesconto = rtl::Currency(3);
  t2.DataDesconto = Dia(25, 6, 2024);
  t2.CodigoDesconto = cdValorFixo;
  return c;
}

TCenario UnicredES(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobUnicredES, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1234");
  ced.AgenciaDigito = "0";
  ced.SetConta("12345");
  ced.ContaDigito = "6";
  ced.CodigoCedente = "123456789";
  ced.UF = "ES";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "21", "1", Dia(20, 6, 2024), rtl::Currency(150));
  t1.ValorMoraJuros = 0.5;
  t1.CodigoMoraJuros = cjValorDia;
  t1.CodigoNegativacao = cnProtestarCorrido;
  t1.DataProtesto = Dia(30, 6, 2024);
  t1.DiasDeProtesto = 10;
  TRUViTitulo& t2 = NovoTitulo(b, 2, "21", "2", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.PercentualMulta = 2.5;
  t2.CodigoMulta = cmPercentual;
  t2.ValorDesconto = rtl::Currency(3);
  t2.DataDesconto = Dia(25, 6, 2024);
  t2.CodigoDesconto = cdValorFixo;
  return c;
}

TCenario HSBC(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobHSBC, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1234");
  ced.AgenciaDigito = "5";
  ced.SetConta("56789");
  ced.ContaDigito = "0";
  // The account and its digit: the code a CNAB 240 return is checked against.
  ced.CodigoCedente = "567890";
  ced.Convenio = "123";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "CSB", "45", Dia(20, 6, 2024), rtl::Currency(150));
  t1.ValorMoraJuros = 0.5;
  t1.PercentualMulta = 2;
  t1.Instrucao1 = "15";
  t1.DataMoraJuros = Dia(21, 6, 2024);
  t1.DataProtesto = Dia(25, 6, 2024);
  TRUViTitulo& t2 = NovoTitulo(b, 2, "CSB", "46", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.EspecieDoc = "NP";
  t2.ValorDesconto = rtl::Currency(3);
  t2.DataDesconto = Dia(25, 6, 2024);
  return c;
}

TCenario Uniprime(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobUniprime, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1234");
  ced.AgenciaDigito = "5";
  ced.SetConta("12345");
  ced.ContaDigito = "6";
  ced.CodigoCedente = "4455667";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "09", "12345", Dia(20, 6, 2024), rtl::Currency(150));
  t1.ValorMoraJuros = 0.5;
  t1.PercentualMulta = 2.5;
  t1.DataProtesto = Dia(23, 6, 2024);
  t1.Mensagem.Add("Nao receber apos 30 dias");
  TRUViTitulo& t2 = NovoTitulo(b, 2, "09", "20007", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.EspecieDoc = "NP";
  t2.Instrucao1 = "1";
  t2.ValorDesconto = rtl::Currency(3);
  t2.DataDesconto = Dia(25, 6, 2024);
  t2.Mensagem.Add("Primeira linha");
  t2.Mensagem.Add("Segunda linha da mensagem");
  return c;
}

TCenario Nordeste(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBancoDoNordeste, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1234");
  ced.AgenciaDigito = "0";
  ced.SetConta("12345");
  ced.ContaDigito = "6";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "1", "1", Dia(20, 6, 2024), rtl::Currency(150));
  t1.ValorMoraJuros = 0.5;
  t1.PercentualMulta = 2;
  t1.DiasDeProtesto = 5;
  t1.Instrucao1 = "6";
  t1.Mensagem.Add("Nao receber apos 30 dias");
  TRUViTitulo& t2 = NovoTitulo(b, 2, "I", "7654321", Dia(30, 6, 2024), rtl::Currency(100));
  t2.EspecieDoc = "NP";
  t2.MultaValorFixo = true;
  t2.PercentualMulta = 2.5;
  t2.ValorDesconto = rtl::Currency(3);
  t2.DataDesconto = Dia(25, 6, 2024);
  return c;
}

TCenario Bic(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBicBanco, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1234");
  ced.AgenciaDigito = "5";
  ced.SetConta("1234567");
  ced.ContaDigito = "8";
  ced.Modalidade = "019";
  ced.CodigoCedente = "123";
  ced.CodigoTransmissao = "1234567890";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "9", "10", Dia(20, 6, 2024), rtl::Currency(150));
  t1.ValorMoraJuros = 0.5;
  t1.PercentualMulta = 2;
  t1.DataProtesto = Dia(30, 6, 2024);
  t1.Sacado.SacadoAvalista.NomeAvalista = "11222333000181";
  TRUViTitulo& t2 = NovoTitulo(b, 2, "9", "11", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.EspecieDoc = "NP";
  t2.ValorDesconto = rtl::Currency(3);
  t2.DataDesconto = Dia(25, 6, 2024);
  return c;
}

TCenario BradescoSICOOB(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBradescoSICOOB, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1234");
  ced.AgenciaDigito = "5";
  ced.SetConta("1234567");
  ced.ContaDigito = "8";
  ced.CodigoCedente = "7654321";
  ced.Convenio = "12";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "09", "345", Dia(20, 6, 2024), rtl::Currency(150));
  t1.ValorMoraJuros = 0.5;
  t1.DataProtesto = Dia(30, 6, 2024);
  t1.Mensagem.Add("Nao receber apos 30 dias");
  t1.Sacado.SacadoAvalista.NomeAvalista = "Garantidora Exemplo SA";
  t1.Sacado.SacadoAvalista.CNPJCPF = "11222333000181";
  t1.Sacado.SacadoAvalista.Pessoa = pJuridica;
  TRUViTitulo& t2 = NovoTitulo(b, 2, "09", "346", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.EspecieDoc = "NP";
  t2.ValorDesconto = rtl::Currency(3);
  t2.DataDesconto = Dia(25, 6, 2024);
  t2.Mensagem.Add("Primeira linha");
  t2.Mensagem.Add("Segunda linha da mensagem");
  t2.Mensagem.Add("Terceira linha");
  return c;
}

TCenario Inter(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBancoInter, layout);
  b.Cedente().SetAgencia("0001");
  b.Cedente().AgenciaDigito = "9";
  b.Cedente().SetConta("12345");
  b.Cedente().ContaDigito = "6";
  b.Cedente().CodigoCedente = "1234567";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "110", "123", Dia(20, 6, 2024), rtl::Currency(150));
  t1.ValorMoraJuros = 0.5;
  t1.CodigoMoraJuros = cjValorDia;
  t1.DataMoraJuros = Dia(21, 6, 2024);
  t1.PercentualMulta = 2;
  t1.DataMulta = Dia(21, 6, 2024);
  t1.ValorDesconto = rtl::Currency(5);
  t1.TipoDesconto = tdValorFixoAteDataInformada;
  t1.DataDesconto = Dia(15, 6, 2024);
  t1.DataLimitePagto = Dia(20, 7, 2024);
  t1.Mensagem.Add("Não receber após 30 dias");
  t1.Mensagem.Add("Referente ao pedido 1");
  t1.Sacado.Email = "jose@exemplo.com.br";
  t1.Sacado.SacadoAvalista.Pessoa = pJuridica;
  t1.Sacado.SacadoAvalista.NomeAvalista = "Avalista Garantidor SA";
  t1.Sacado.SacadoAvalista.CNPJCPF = "11.222.333/0001-81";
  TRUViTitulo& t2 = NovoTitulo(b, 2, "112", "0", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.ValorMoraJuros = 2.5;
  t2.CodigoMoraJuros = cjTaxaMensal;
  t2.PercentualMulta = 3.5;
  t2.MultaValorFixo = true;
  return c;
}

TCenario BS2(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBS2, layout);
  b.Cedente().SetAgencia("0001");
  b.Cedente().AgenciaDigito = "1";
  b.Cedente().SetConta("1234567");
  b.Cedente().ContaDigito = "8";
  b.Cedente().CodigoCedente = "98765";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "41", "12345", Dia(20, 6, 2024), rtl::Currency(150));
  t1.ValorMoraJuros = 0.5;
  t1.PercentualMulta = 2;
  t1.ValorDesconto = rtl::Currency(5);
  t1.DataDesconto = Dia(15, 6, 2024);
  t1.DataLimitePagto = Dia(20, 7, 2024);
  t1.Sacado.Email = "jose@exemplo.com.br";
  t1.Sacado.SacadoAvalista.Pessoa = pJuridica;
  t1.Sacado.SacadoAvalista.CNPJCPF = "11.222.333/0001-81";
  t1.ListaDadosNFe.New().ChaveNFe = "43240611222333000181550010000012341000012345";
  TRUViTitulo& t2 = NovoTitulo(b, 2, "21", "12346", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.EspecieDoc = "DS";
  t2.PercentualMulta = 3.5;
  t2.MultaValorFixo = true;
  t2.OcorrenciaOriginal.Tipo = toRemessaBaixar;
  return c;
}

TCenario Vortx(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBancoVortx, layout);
  b.Cedente().SetAgencia("0001");
  b.Cedente().AgenciaDigito = "2";
  b.Cedente().SetConta("12345");
  b.Cedente().ContaDigito = "6";
  b.Cedente().CodigoCedente = "123456";
  b.Cedente().CodigoTransmissao = "31000112345";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "101", "12345", Dia(20, 6, 2024), rtl::Currency(150));
  t1.NumeroDocumento = "1001";
  t1.CodigoMoraJuros = cjValorDia;
  t1.ValorMoraJuros = 0.5;
  t1.PercentualMulta = 2;
  t1.ValorDesconto = rtl::Currency(5);
  t1.DataDesconto = Dia(15, 6, 2024);
  t1.Instrucao1 = "6";
  t1.Mensagem.Add("Não receber após 30 dias");
  TRUViTitulo& t2 = NovoTitulo(b, 2, "101", "98765432101", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.NumeroDocumento = "1002";
  t2.CodigoMoraJuros = cjValorDia;
  t2.EspecieDoc = "DS";
  return c;
}

// ABC Brasil's scenario, which Banco Industrial do Brasil writes with its own records.
TCenario CenarioABC(TRUViTipoCobranca tipo, TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, tipo, layout);
  b.Cedente().SetAgencia("0001");
  b.Cedente().AgenciaDigito = "5";
  b.Cedente().SetConta("1234567");
  b.Cedente().ContaDigito = "8";
  b.Cedente().CodigoCedente = "4567";
  b.Cedente().CodigoTransmissao = "00010004567";
  b.Cedente().Operacao = "1234567";
  if (layout == c240) {
    b.Cedente().Convenio = "123456";
    b.Cedente().Modalidade = "1";
  }
  TRUViTitulo& t1 = NovoTitulo(b, 1, "110", "123", Dia(20, 6, 2024), rtl::Currency(150));
  t1.ValorMoraJuros = 0.5;
  t1.PercentualMulta = 2;
  t1.ValorDesconto = rtl::Currency(5);
  t1.DataDesconto = Dia(15, 6, 2024);
  t1.DataProtesto = Dia(30, 6, 2024);
  t1.Mensagem.Add("Não receber após 30 dias");
  t1.Informativo.Add("Referente ao pedido 1");
  t1.Sacado.SacadoAvalista.Pessoa = pJuridica;
  t1.Sacado.SacadoAvalista.NomeAvalista = "Avalista Garantidor SA";
  t1.Sacado.SacadoAvalista.CNPJCPF = "11.222.333/0001-81";
  t1.Sacado.SacadoAvalista.Logradouro = "Av. Paulista";
  t1.Sacado.SacadoAvalista.Numero = "1000";
  t1.Sacado.SacadoAvalista.Bairro = "Bela Vista";
  t1.Sacado.SacadoAvalista.Cidade = "São Paulo";
  t1.Sacado.SacadoAvalista.UF = "SP";
  t1.Sacado.SacadoAvalista.CEP = "01310-100";
  TRUViDadosNFe& nfe = t1.ListaDadosNFe.New();
  nfe.NumNFe = "1234";
  nfe.ValorNFe = rtl::Currency(150);
  nfe.EmissaoNFe = Dia(10, 6, 2024);
  nfe.ChaveNFe = "35240611222333000181550010000012341000012345";
  TRUViTitulo& t2 = NovoTitulo(b, 2, "121", "124", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.EspecieDoc = "DS";
  t2.PercentualMulta = 3.5;
  t2.MultaValorFixo = true;
  t2.OcorrenciaOriginal.Tipo = toRemessaBaixar;
  return c;
}
TCenario ABC(TRUViLayoutRemessa layout) { return CenarioABC(cobBancoABCBrasil, layout); }
TCenario Industrial(TRUViLayoutRemessa layout) { return CenarioABC(cobBancoIndustrialBrasil, layout); }
// Banco Original registers every title and takes a fixed fine as a percentage.
TCenario Original(TRUViLayoutRemessa layout) {
  TCenario c = CenarioABC(cobBancoOriginal, layout);
  c.Titulo(1).OcorrenciaOriginal.Tipo = toRemessaRegistrar;
  c.Titulo(1).EspecieDoc = "CHQ";
  return c;
}

TCenario MoneyPlus(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobMoneyPlus, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1234");
  ced.AgenciaDigito = "0";
  ced.SetConta("12345");
  ced.ContaDigito = "6";
  ced.CodigoCedente = "4567890";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "09", "1", Dia(20, 6, 2024), rtl::Currency(150));
  t1.ValorMoraJuros = 0.5;
  t1.DataProtesto = Dia(30, 6, 2024);
  t1.DiasDeProtesto = 10;
  t1.Mensagem.Add("Não receber após o vencimento");
  t1.Mensagem.Add("Juros de 0,50 ao dia");
  TRUViTitulo& t2 = NovoTitulo(b, 2, "09", "2", Dia(30, 6, 2024), rtl::Currency(100));
  t2.PercentualMulta = 2.5;
  t2.MultaValorFixo = true;
  t2.ValorDesconto = rtl::Currency(3);
  t2.DataDesconto = Dia(25, 6, 2024);
  return c;
}

TCenario Sisprime(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBancoSisprime, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1234");
  ced.AgenciaDigito = "0";
  ced.SetConta("12345");
  ced.ContaDigito = "6";
  ced.CodigoCedente = "123456";
  ced.Convenio = "123456";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "09", "1", Dia(20, 6, 2024), rtl::Currency(150));
  t1.ValorMoraJuros = 0.5;
  t1.DataProtesto = Dia(30, 6, 2024);
  t1.DiasDeProtesto = 10;
  t1.Mensagem.Add("Não receber após o vencimento");
  t1.Mensagem.Add("Juros de 0,50 ao dia");
  t1.Mensagem.Add("Multa de 2%");
  TRUViTitulo& t2 = NovoTitulo(b, 2, "09", "7", Dia(30, 6, 2024), rtl::Currency(250));
  t2.PercentualMulta = 5;
  t2.MultaValorFixo = true;
  t2.ValorDesconto = rtl::Currency(3);
  t2.DataDesconto = Dia(25, 6, 2024);
  return c;
}

TCenario Sulcredi(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBancoSulcredi, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1234");
  ced.AgenciaDigito = "0";
  ced.SetConta("12345");
  ced.ContaDigito = "6";
  ced.Convenio = "123";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "1", "1", Dia(20, 6, 2024), rtl::Currency(150));
  t1.ValorMoraJuros = 0.5;
  t1.CodigoMoraJuros = cjValorDia;
  t1.DataProtesto = Dia(30, 6, 2024);
  t1.DiasDeProtesto = 10;
  TRUViTitulo& t2 = NovoTitulo(b, 2, "1", "2", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.PercentualMulta = 2.5;
  t2.ValorDesconto = rtl::Currency(3);
  t2.DataDesconto = Dia(25, 6, 2024);
  t2.DataBaixa = Dia(30, 7, 2024);
  return c;
}

TCenario C6(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBancoC6, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1");
  ced.AgenciaDigito = "0";
  ced.SetConta("12345");
  ced.ContaDigito = "6";
  ced.CodigoCedente = "000012345678";
  ced.Logradouro = "Avenida Brasil";
  ced.NumeroRes = "500";
  ced.Cidade = "Porto Alegre";
  ced.UF = "RS";
  ced.CEP = "90000-000";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "10", "1", Dia(20, 6, 2024), rtl::Currency(1000));
  t1.ValorMoraJuros = 3;
  t1.CodigoMoraJuros = cjTaxaMensal;
  t1.Mensagem.Add("  abc  ");
  t1.Mensagem.Add("def");
  t1.Sacado.Email = "financeiro@exemplo.com.br";
  TRUViTitulo& t2 = NovoTitulo(b, 2, "20", "8", Dia(30, 6, 2024), rtl::Currency(250));
  t2.PercentualMulta = 5;
  t2.MultaValorFixo = true;
  t2.DataMulta = Dia(1, 7, 2024);
  t2.Mensagem.Add(std::string(100, 'x'));
  t2.TipoPagamento = tpAceita_Valores_entre_Minimo_Maximo;
  t2.ValorMinPagamento = rtl::Currency(100);
  t2.ValorMaxPagamento = rtl::Currency(250);
  t2.QtdePagamentoParcial = 3;
  return c;
}

TCenario Pefisa(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBancoPefisa, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1");
  ced.SetConta("00000012345");
  ced.ContaDigito = "6";
  ced.CodigoCedente = "000012345678";
  ced.CodigoTransmissao = "000000123456";
  ced.Logradouro = "Avenida Brasil";
  ced.NumeroRes = "500";
  ced.Cidade = "Porto Alegre";
  ced.UF = "RS";
  ced.CEP = "90000-000";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "10", "1", Dia(20, 6, 2024), rtl::Currency(1000));
  t1.ValorMoraJuros = 3;
  t1.CodigoMoraJuros = cjTaxaMensal;
  t1.Mensagem.Add("primeira linha");
  t1.Mensagem.Add("segunda linha");
  t1.Mensagem.Add("terceira linha");
  t1.Sacado.Email = "financeiro@exemplo.com.br";
  TRUViTitulo& t2 = NovoTitulo(b, 2, "20", "8", Dia(30, 6, 2024), rtl::Currency(250));
  t2.EspecieDoc = "FT";
  t2.PercentualMulta = 5;
  t2.MultaValorFixo = true;
  t2.DataMulta = Dia(1, 7, 2024);
  t2.QtdePagamentoParcial = 3;
  return c;
}

TCenario Fibra(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBancoFibra, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1234");
  ced.SetConta("123456789");
  ced.CodigoCedente = "00001234567890123456";
  ced.Operacao = "1234567";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "D", "1", Dia(20, 6, 2024), rtl::Currency(150));
  t1.ValorMoraJuros = 0.5;
  t1.PercentualMulta = 2;
  t1.DataMulta = Dia(30, 6, 2024);
  t1.DataProtesto = Dia(25, 6, 2024);
  t1.DiasDeProtesto = 5;
  for (int i = 1; i <= 4; ++i) {
    TRUViDadosNFe& n = t1.ListaDadosNFe.New();
    n.NumNFe = std::to_string(1000 + i);
    n.ValorNFe = rtl::Currency(37.5);
    n.EmissaoNFe = Dia(10, 6, 2024);
    n.ChaveNFe = "432406112223330001815500100000" + std::to_string(1000 + i) + "1000000" + std::to_string(i) + "00";
  }
  t1.Sacado.SacadoAvalista.NomeAvalista = "Avalista Garantidor SA";
  t1.Sacado.SacadoAvalista.Pessoa = pJuridica;
  t1.Sacado.SacadoAvalista.CNPJCPF = "11.222.333/0001-81";
  t1.Sacado.SacadoAvalista.Logradouro = "Avenida Brasil";
  t1.Sacado.SacadoAvalista.Numero = "500";
  t1.Sacado.SacadoAvalista.Bairro = "Centro";
  t1.Sacado.SacadoAvalista.CEP = "90000-000";
  t1.Sacado.SacadoAvalista.Cidade = "Porto Alegre";
  t1.Sacado.SacadoAvalista.UF = "RS";
  TRUViTitulo& t2 = NovoTitulo(b, 2, "110", "2", Dia(30, 6, 2024), rtl::Currency(250));
  t2.EspecieDoc = "NP";
  t2.Aceite = atSim;
  t2.PercentualMulta = 5;
  t2.MultaValorFixo = true;
  t2.ValorDesconto = rtl::Currency(3);
  t2.DataDesconto = Dia(25, 6, 2024);
  t2.Sacado.SacadoAvalista.NomeAvalista = "Fiador Sem Documento";
  return c;
}

#include "boleto/bancos/tests/cenarios_cnab_sofisa.h"
#include "boleto/bancos/tests/cenarios_cnab_bocom.h"

// Pine and Pine through Bradesco: a fined title with messages, a guarantor and two NF-e, and a
// title whose single message goes to the detail by instruction 94.
TCenario PineComum(TRUViTipoCobranca tipo, const std::string& carteira, TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, tipo, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1234");
  ced.AgenciaDigito = "5";
  ced.SetConta("12345");
  ced.ContaDigito = "6";
  ced.CodigoCedente = "1234567";
  ced.Operacao = "12345678";
  TRUViTitulo& t1 = NovoTitulo(b, 1, carteira, "1", Dia(20, 6, 2024), rtl::Currency(150));
  t1.ValorMoraJuros = 0.5;
  t1.PercentualMulta = 2;
  t1.DataMulta = Dia(21, 6, 2024);
  t1.DataProtesto = Dia(20, 7, 2024);
  t1.Mensagem.Add("Não receber após 30 dias");
  t1.Mensagem.Add("Referente ao pedido 1");
  TRUViSacadoAvalista& a = t1.Sacado.SacadoAvalista;
  a.NomeAvalista = "Avalista Garantidor SA";
  a.Pessoa = pJuridica;
  a.CNPJCPF = "11.222.333/0001-81";
  a.Logradouro = "Av. Brasil";
  a.Numero = "500";
  a.Bairro = "Centro";
  a.CEP = "90010150";
  a.Cidade = "Porto Alegre";
  a.UF = "RS";
  for (int i = 1; i <= 2; ++i) {
    TRUViDadosNFe& n = t1.ListaDadosNFe.New();
    n.NumNFe = std::to_string(1000 + i);
    n.ValorNFe = rtl::Currency(75);
    n.EmissaoNFe = Dia(10, 6, 2024);
    n.ChaveNFe = "4324061122233300018155001000000100" + std::to_string(1000000000 + i);
  }
  TRUViTitulo& t2 = NovoTitulo(b, 2, carteira, "2", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.EspecieDoc = "NP";
  t2.PercentualMulta = 2.5;
  t2.CodigoMulta = cmValorFixo;
  t2.Instrucao1 = "94";
  t2.Mensagem.Add("Pagável até o vencimento");
  return c;
}
TCenario Pine(TRUViLayoutRemessa layout) { return PineComum(cobBancoPine, "112", layout); }
TCenario PineBradesco(TRUViLayoutRemessa layout) { return PineComum(cobBancoPineBradesco, "09", layout); }

// Rendimento: a fixed fine sent as its percentage, two message lines and a protest; a species
// longer than its field.
TCenario Rendimento(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBancoRendimento, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1234");
  ced.AgenciaDigito = "5";
  ced.SetConta("1234567");
  ced.ContaDigito = "8";
  ced.CodigoCedente = "12345";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "09", "1", Dia(20, 6, 2024), rtl::Currency(250));
  t1.PercentualMulta = 5;
  t1.MultaValorFixo = true;
  t1.ValorMoraJuros = 0.5;
  t1.DataProtesto = Dia(30, 6, 2024);
  t1.ValorDesconto = rtl::Currency(5);
  t1.DataDesconto = Dia(15, 3, 2024);
  t1.Mensagem.Add("Primeira linha não enviada");
  t1.Mensagem.Add("Referente ao pedido 1");
  t1.Sacado.SacadoAvalista.NomeAvalista = "Avalista Garantidor SA";
  TRUViTitulo& t2 = NovoTitulo(b, 2, "09", "2", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.EspecieDoc = "DMI";
  t2.DataProtesto = Dia(30, 6, 2024);
  return c;
}

// Alfa: a protest of 5 days with no instruction, a discount per day paid early and three message
// lines; a write-off after 30 days and a species without a code.
TCenario Alfa(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBancoAlfa, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("01234");
  ced.AgenciaDigito = "0";
  ced.SetConta("1234567");
  ced.ContaDigito = "8";
  ced.CodigoCedente = "123456";
  ced.Operacao = "OP77";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "21", "1", Dia(20, 6, 2024), rtl::Currency(150));
  t1.ValorMoraJuros = 0.5;
  t1.ValorDescontoAntDia = rtl::Currency(0.1);
  t1.ValorDesconto = rtl::Currency(5);
  t1.DataDesconto = Dia(15, 6, 2024);
  t1.DataProtesto = Dia(25, 6, 2024);
  t1.Mensagem.Add("Não enviada");
  t1.Mensagem.Add("Juros de R$ 0,50 ao dia");
  t1.Mensagem.Add("Referente ao pedido 1");
  t1.Sacado.SacadoAvalista.NomeAvalista = "Avalista Garantidor SA";
  t1.Sacado.SacadoAvalista.CNPJCPF = "11.222.333/0001-81";
  TRUViTitulo& t2 = NovoTitulo(b, 2, "09", "2", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.EspecieDoc = "DS";
  t2.Instrucao2 = "2";
  t2.DataBaixa = Dia(30, 7, 2024);
  return c;
}

// Votorantim: three titles (the trailer's sequence 000005), protest days, a discount without its
// date and a payer of another kind.
TCenario Votorantim(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBancoVotorantim, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1234");
  ced.AgenciaDigito = "0";
  ced.SetConta("567");
  ced.ContaDigito = "8";
  ced.CodigoCedente = "12345";
  ced.Convenio = "1234567";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "9", "1", Dia(20, 6, 2024), rtl::Currency(150));
  t1.ValorMoraJuros = 0.5;
  t1.DiasDeProtesto = 10;
  t1.Sacado.SacadoAvalista.NomeAvalista = "Avalista Garantidor SA";
  TRUViTitulo& t2 = NovoTitulo(b, 2, "9", "2", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.EspecieDoc = " DS ";
  t2.ValorDesconto = rtl::Currency(3);
  TRUViTitulo& t3 = NovoTitulo(b, 3, "9", "123", Dia(10, 7, 2024), rtl::Currency(10));
  t3.Sacado.Pessoa = pOutras;
  return c;
}

// BTG Pactual: a fined title with three message lines (P, Q, R, S), protest and write-off days;
// a plain title (P, Q).
TCenario BTG(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBTGPactual, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1234");
  ced.SetConta("1234567");
  ced.CodigoCedente = "123456";
  ced.Convenio = "998877";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "01", "1", Dia(20, 6, 2024), rtl::Currency(150));
  t1.ValorMoraJuros = 0.5;
  t1.DataMoraJuros = Dia(21, 6, 2024);
  t1.PercentualMulta = 2;
  t1.DataMulta = Dia(21, 6, 2024);
  t1.ValorDesconto = rtl::Currency(5);
  t1.DataDesconto = Dia(15, 6, 2024);
  t1.DataProtesto = Dia(30, 6, 2024);
  t1.DataBaixa = Dia(20, 8, 2024);
  t1.Mensagem.Add("Não receber após 30 dias");
  t1.Mensagem.Add("Juros de R$ 0,50 ao dia");
  t1.Mensagem.Add("Referente ao pedido 1");
  t1.Sacado.SacadoAvalista.NomeAvalista = "Avalista Garantidor SA";
  t1.Sacado.SacadoAvalista.Pessoa = pJuridica;
  t1.Sacado.SacadoAvalista.CNPJCPF = "11222333000181";
  TRUViTitulo& t2 = NovoTitulo(b, 2, "01", "2", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.EspecieDoc = "NP";
  return c;
}

// Credisan: a title with monthly interest and fine, a discount, protest days and a company
// guarantor; one with a message line, negativação days and a species without a code.
TCenario Credisan(TRUViLayoutRemessa layout) {
  TCenario c;
  TRUViBoleto& b = c.b();
  Emissor(b, cobBancoCredisan, layout);
  TRUViCedente& ced = b.Cedente();
  ced.SetAgencia("1234");
  ced.AgenciaDigito = "5";
  ced.SetConta("678");
  ced.ContaDigito = "9";
  ced.Convenio = "123456";
  ced.Modalidade = "01";
  TRUViTitulo& t1 = NovoTitulo(b, 1, "1", "123", Dia(20, 6, 2024), rtl::Currency(150));
  t1.CodigoMoraJuros = cjTaxaMensal;
  t1.ValorMoraJuros = 2;
  t1.PercentualMulta = 2.5;
  t1.ValorDesconto = rtl::Currency(5);
  t1.DataDesconto = Dia(15, 6, 2024);
  t1.DiasDeProtesto = 5;
  t1.Sacado.SacadoAvalista.NomeAvalista = "Avalista Garantidor Comercial SA";
  t1.Sacado.SacadoAvalista.Pessoa = pJuridica;
  t1.Sacado.SacadoAvalista.CNPJCPF = "11222333000181";
  TRUViTitulo& t2 = NovoTitulo(b, 2, "1", "124", Dia(30, 6, 2024), rtl::Currency(89.9));
  t2.EspecieDoc = "BDA";
  t2.Parcela = 2;
  t2.DiasDeProtesto = 10;
  t2.DiasDeNegativacao = 3;
  t2.Mensagem.Add("Não receber após 30 dias");
  return c;
}

struct TFixtureCnab {
  const char* Nome;  // folder and test name
  const char* Pasta;
  TRUViTipoCobranca Tipo;
  TRUViLayoutRemessa Layout;
  TCenario (*Montar)(TRUViLayoutRemessa);
  const char* CodigoBanco;
};

void PrintTo(const TFixtureCnab& f, std::ostream* os) { *os << f.Nome; }

const TFixtureCnab kFixtures[] = {
    {"caixa240", "banco_caixa", cobCaixaEconomica, c240, Caixa, "104"},
    {"caixa400", "banco_caixa", cobCaixaEconomica, c400, Caixa, "104"},
    {"santander240", "banco_santander", cobSantander, c240, Santander, "033"},
    {"santander400", "banco_santander", cobSantander, c400, Santander, "033"},
    {"banrisul240", "banco_banrisul", cobBanrisul, c240, Banrisul, "041"},
    {"banrisul400", "banco_banrisul", cobBanrisul, c400, Banrisul, "041"},
    {"safra240", "banco_safra", cobBancoSafra, c240, Safra, "422"},
    {"safra400", "banco_safra", cobBancoSafra, c400, Safra, "422"},
    {"sicoob240", "banco_sicoob", cobBancoob, c240, Sicoob, "756"},
    {"sicoob400", "banco_sicoob", cobBancoob, c400, Sicoob, "756"},
    {"cresolscrs400", "banco_cresol_scrs", cobBancoCresolSCRS, c400, CresolSCRS, "237"},
    {"cresol240", "banco_cresol", cobBancoCresol, c240, Cresol133, "133"},
    {"cresol400", "banco_cresol", cobBancoCresol, c400, Cresol133, "237"},
    {"banestes240", "banco_banestes", cobBanestes, c240, Banestes, "021"},
    {"banestes400", "banco_banestes", cobBanestes, c400, Banestes, "021"},
    {"banese240", "banco_banese", cobBanese, c240, Banese, "047"},
    {"banese400", "banco_banese", cobBanese, c400, Banese, "047"},
    {"brb400", "banco_brb", cobBRB, c400, BRB, "070"},
    {"mercantil400", "banco_mercantil", cobBancoMercantil, c400, Mercantil, "389"},
    // The generic CNAB 240 layout judges these banks; the 001 CNAB 400 layout their type 7 details.
    {"credisis240", "banco_credisis", cobCrediSIS, c240, Credisis, "097"},
    {"credisis400", "banco_credisis", cobCrediSIS, c400, Credisis, "001"},
    {"ailos240", "banco_ailos", cobBancoAilos, c240, Ailos, "085"},
    {"ailos400", "banco_ailos", cobBancoAilos, c400, Ailos, "001"},
    {"amazonia240", "banco_amazonia", cobBancoDaAmazonia, c240, Amazonia, "003"},
    {"caixasicob240", "banco_caixa_sicob", cobCaixaSicob, c240, CaixaSicob, "104"},
    {"caixasicob400", "banco_caixa_sicob", cobCaixaSicob, c400, CaixaSicob, "104"},
    {"brasilsicoob240", "banco_brasil_sicoob", cobBancoDoBrasilSICOOB, c240, BrasilSicoob, "756"},
    {"safrabradesco400", "banco_safra_bradesco", cobSafraBradesco, c400, SafraBradesco, "237"},
    {"unicredrs240", "banco_unicred_rs", cobUnicredRS, c240, UnicredRS, "091"},
    {"unicredrs400", "banco_unicred_rs", cobUnicredRS, c400, UnicredRS, "091"},
    {"unicredes240", "banco_unicred_es", cobUnicredES, c240, UnicredES, "136"},
    {"unicredes400", "banco_unicred_es", cobUnicredES, c400, UnicredES, "136"},
    {"hsbc400", "banco_hsbc", cobHSBC, c400, HSBC, "399"},
    {"uniprime400", "banco_uniprime", cobUniprime, c400, Uniprime, "237"},
    {"nordeste400", "banco_nordeste", cobBancoDoNordeste, c400, Nordeste, "004"},
    {"bic400", "banco_bic", cobBicBanco, c400, Bic, "237"},
    {"bradescosicoob400", "banco_bradesco_sicoob", cobBradescoSICOOB, c400, BradescoSICOOB, "237"},
    {"inter400", "banco_inter", cobBancoInter, c400, Inter, "077"},
    {"bs2400", "banco_bs2", cobBS2, c400, BS2, "218"},
    {"vortx400", "banco_vortx", cobBancoVortx, c400, Vortx, "310"},
    {"abc400", "banco_abc", cobBancoABCBrasil, c400, ABC, "246"},
    {"abc240", "banco_abc", cobBancoABCBrasil, c240, ABC, "246"},
    {"industrial400", "banco_industrial", cobBancoIndustrialBrasil, c400, Industrial, "604"},
    {"original400", "banco_original", cobBancoOriginal, c400, Original, "212"},
    // The 237 CNAB 400 layout is the nearest the npm judges have to MoneyPlus's.
    {"moneyplus240", "banco_moneyplus", cobMoneyPlus, c240, MoneyPlus, "274"},
    {"moneyplus400", "banco_moneyplus", cobMoneyPlus, c400, MoneyPlus, "237"},
    {"sisprime400", "banco_sisprime", cobBancoSisprime, c400, Sisprime, "084"},
    {"sulcredi240", "banco_sulcredi", cobBancoSulcredi, c240, Sulcredi, "322"},
    {"c6400", "banco_c6", cobBancoC6, c400, C6, "336"},
    {"pefisa400", "banco_pefisa", cobBancoPefisa, c400, Pefisa, "174"},
    {"fibra400", "banco_fibra", cobBancoFibra, c400, Fibra, "224"},
    {"unicredsc400", "banco_unicred_sc", cobUnicredSC, c400, UnicredSC, "237"},
    {"sofisa400", "banco_sofisa", cobBancoSofisa, c400, Sofisa, "637"},
    {"sofisasantander400", "banco_sofisa_santander", cobBancoSofisaSantander, c400, SofisaSantander, "033"},
    {"sofisaitau400", "banco_sofisa_itau", cobBancoSofisaItau, c400, SofisaItau, "637"},
    {"daycoval400", "banco_daycoval", cobDaycoval, c400, Daycoval, "707"},
    {"citibank240", "banco_citibank", cobCitiBank, c240, CitiBank, "745"},
    {"citibank400", "banco_citibank", cobCitiBank, c400, CitiBank, "745"},
    {"bocom400", "banco_bocom", cobBancoBocomBBM, c400, BocomBBM, "107"},
    {"athena400", "banco_athena_bradesco", cobBancoAthenaBradesco, c400, AthenaBradesco, "237"},
    {"multiplica400", "banco_multiplica_bradesco", cobBancoMultiplicaBradesco, c400, MultiplicaBradesco, "237"},
    {"petra400", "banco_petra_bradesco", cobBancoPetraBradesco, c400, PetraBradesco, "237"},
    {"qitech400", "banco_qitech_scd", cobBancoQITechSCD, c400, QITechSCD, "329"},
    {"uy3400", "banco_uy3", cobBancoUY3, c400, UY3, "457"},
    {"pine400", "banco_pine", cobBancoPine, c400, Pine, "643"},
    {"pinebradesco400", "banco_pine_bradesco", cobBancoPineBradesco, c400, PineBradesco, "237"},
    {"rendimento400", "banco_rendimento", cobBancoRendimento, c400, Rendimento, "633"},
    {"alfa400", "banco_alfa", cobBancoAlfa, c400, Alfa, "025"},
    {"votorantim400", "banco_votorantim", cobBancoVotorantim, c400, Votorantim, "655"},
    {"btg240", "banco_btg", cobBTGPactual, c240, BTG, "208"},
    {"credisan400", "banco_credisan", cobBancoCredisan, c400, Credisan, "089"},
};

// Returns of layouts that write no remittance of that width.
const TFixtureCnab kSoRetornos[] = {
    {"amazonia400", "banco_amazonia", cobBancoDaAmazonia, c400, Amazonia, "003"},
    {"hsbc240", "banco_hsbc", cobHSBC, c240, HSBC, "399"},
    {"uniprime240", "banco_uniprime", cobUniprime, c240, Uniprime, "099"},
    {"unicredsc240", "banco_unicred_sc", cobUnicredSC, c240, UnicredSC, "237"},
};

std::string Extensao(TRUViLayoutRemessa l) { return l == c240 ? "240" : "400"; }

std::string ArquivoRemessa(const TFixtureCnab& f) {
  return qvtest::FixturePath("boleto/" + std::string(f.Pasta) + "/remessa" + Extensao(f.Layout) + ".rem");
}
std::string ArquivoRetorno(const TFixtureCnab& f, const char* ext) {
  return qvtest::FixturePath("boleto/" + std::string(f.Pasta) + "/retorno" + Extensao(f.Layout) + ext);
}

// Writes the remittance of `c` into `dir` and returns its bytes.
std::string Remessa(TCenario& c, const qvtest::TTempDir& dir, int numero = 7) {
  c.b().DirArqRemessa = dir.Path();
  c.b().NomeArqRemessa = "remessa.rem";
  return qvtest::ReadFile(c.b().GerarRemessa(numero));
}

std::vector<std::string> Linhas(const std::string& bytes) {
  std::vector<std::string> out;
  for (std::size_t p = 0; p < bytes.size();) {
    const std::size_t q = bytes.find("\r\n", p);
    out.push_back(bytes.substr(p, q == std::string::npos ? std::string::npos : q - p));
    p = q == std::string::npos ? bytes.size() : q + 2;
  }
  return out;
}

// Columns a-b (1-based) of line i (1-based) of a file.
std::string Col(const std::vector<std::string>& linhas, int i, int a, int b) {
  return linhas.at(static_cast<std::size_t>(i - 1)).substr(static_cast<std::size_t>(a - 1),
                                                           static_cast<std::size_t>(b - a + 1));
}

// --- Field tables ------------------------------------------------------------------------

bool Contem(std::span<const int> larguras, int largura) {
  return std::find(larguras.begin(), larguras.end(), largura) != larguras.end();
}

// Each record is as wide as one of the widths its layout declares, and covers it.
TEST(TabelasCnab, CadaRegistroCobreSuaLarguraSemFalhaNemSobreposicao) {
  TRUViBoleto b;
  int tabelas = 0;
  for (const TLayoutRegistrado& l : LayoutsRegistrados()) {
    b.Banco().SetTipoCobranca(l.Tipo);
    const TRUViBancoClass& layout = b.Banco().Layout();
    for (const TRUViLayoutRemessa cnab : {c240, c400}) {
      const std::span<const int> larguras = layout.LargurasRegistro(cnab);
      ASSERT_FALSE(larguras.empty());
      EXPECT_TRUE(std::is_sorted(larguras.begin(), larguras.end()));
    }
    for (const TRegistroCnab& r : layout.RegistrosCnab()) {
      SCOPED_TRACE(TipoCobrancaToStr(l.Tipo) + " " + std::string(r.Nome) + " " + std::to_string(r.Largura));
      ASSERT_TRUE(Contem(layout.LargurasRegistro(c240), r.Largura) || Contem(layout.LargurasRegistro(c400), r.Largura));
      int proxima = 1;
      for (const TCampoCnab& c : r.Campos) {
        EXPECT_EQ(c.Inicio, proxima) << c.Nome;
        EXPECT_GE(c.Fim, c.Inicio) << c.Nome;
        EXPECT_TRUE(c.Pic == '9' || c.Pic == 'X' || c.Pic == 'Z' || c.Pic == 'B') << c.Nome;
        proxima = c.Fim + 1;
      }
      EXPECT_EQ(proxima, r.Largura + 1);
      ++tabelas;
    }
  }
  EXPECT_GE(tabelas, 30);
}

TEST(FormatadorCnab, PreencheCortaTextoERecusaNumeroQueNaoCabe) {
  static constexpr TCampoCnab kCampos[] = {
      {1, 3, '9', "Número"}, {4, 8, 'X', "Texto"}, {9, 10, 'Z', "Código"}, {11, 12, 'B', "Espécie"}};
  static constexpr TCampoCnab kCurto[] = {{1, 3, '9', "Número"}};
  const TRegistroCnab r{"Teste", 12, {}, kCampos};
  EXPECT_EQ(MontarRegistro(r, {"7", "ação", "1", "A"}), "007ação 10 A");
  EXPECT_EQ(MontarRegistro(r, {"123", "textão longo", "12", "AB"}), "123textã12AB");
  EXPECT_EQ(MontarRegistro(r, {"7", "a\r\nb", "1", "\t"}), "007a  b 10  ");  // never a new line
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { MontarRegistro(r, {"1234", "", "", ""}); }),
            "O valor \"1234\" não cabe no campo \"Número\" (posições 1-3, 3 caracteres)");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { MontarRegistro(r, {"1", "", "123", ""}); }),
            "O valor \"123\" não cabe no campo \"Código\" (posições 9-10, 2 caracteres)");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { MontarRegistro(r, {"-5", "", "", ""}); }),
            "Valor negativo \"-5\" no campo \"Número\" (posições 1-3)");
  EXPECT_ANY_THROW(MontarRegistro(r, {"1"}));                                // a value per field
  EXPECT_ANY_THROW(MontarRegistro(TRegistroCnab{"Curto", 240, {}, kCurto}, {"1"}));  // ends at 3
  EXPECT_EQ(Centavos(rtl::Currency(0.125)), "12");  // ties to even
  EXPECT_EQ(Centavos(rtl::Currency(0.135)), "14");
  EXPECT_EQ(Centavos(0.5), "50");
  EXPECT_EQ(DataCnab(0, "ddmmyyyy"), "00000000");
  EXPECT_EQ(DataCnab(Dia(5, 3, 2024), "ddmmyy"), "050324");
}

TEST(LinhasRetorno, ColunasDeLinhasCurtasEDatas) {
  const TLinhasRetorno r(std::string("abc\r\n12\n\rX\r\n"));
  ASSERT_EQ(r.Count(), 4);
  EXPECT_EQ(r[1], "12");
  EXPECT_EQ(r[2], "");
  EXPECT_EQ(Coluna(r[0], 2, 10), "bc");
  EXPECT_EQ(Coluna(r[0], 5, 6), "");
  EXPECT_EQ(Inteiro(r[0], 1, 3, -1), -1);
  EXPECT_EQ(Valor(" 0000012345", 1, 11), rtl::Currency(123.45));
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { (void)r[4]; }), "O arquivo de retorno tem 4 linha(s); falta a linha 5");
  const TLinhasRetorno d(std::string("311224000000310299"));
  EXPECT_EQ(Data(d, d[0], 1, 3, 5, 2), Dia(31, 12, 2024));
  EXPECT_EQ(Data(d, d[0], 7, 9, 11, 2), 0);   // zeros
  EXPECT_EQ(Data(d, d[0], 13, 15, 17, 2), 0);  // 31/02 is no date
  // A UTF-8 file is read one character per column, its texts back in UTF-8; a byte-order
  // mark is no character of the first line.
  for (const std::string& bytes : {std::string("JOSÉ  X"), std::string("\xEF\xBB\xBFJOSÉ  X")}) {
    const TLinhasRetorno u(bytes);
    EXPECT_EQ(TextoTrim(u[0], 1, 5), "JOSÉ");
    EXPECT_EQ(Coluna(u[0], 7, 7), "X");
  }
  const TLinhasRetorno ascii(std::string("\xEF\xBB\xBF" "02RETORNO"));
  EXPECT_EQ(ascii[0], "02RETORNO");
}

TEST(LinhasRetorno, LarguraDoRegistroEBrancosNoFim) {
  static constexpr int kLarguras[] = {5, 8};
  const struct {
    const char* Linha;
    const char* Ajustada;  // nullptr: refused
  } kCasos[] = {
      {"12345", "12345"},     // a width: as it is
      {"12345678", "12345678"},
      {"12", "12   "},        // short: padded to the first width that holds it
      {"123456", "123456  "},
      {"12345   ", "12345   "},  // 8 is a width
      {"1234567  ", "1234567 "},  // blanks past the widest are cut
      {"12      ", "12      "},
      {"1234   ", "1234 "},
      {"123456789", nullptr},   // text past the widest
      {"        9", nullptr},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.Linha);
    TLinhasRetorno r("aaaaa\r\n" + std::string(c.Linha) + "\r\nbbbbb");
    const int falha = r.AjustarLarguras(kLarguras);
    if (c.Ajustada == nullptr) {
      EXPECT_EQ(falha, 1);
      EXPECT_EQ(r[1], c.Linha);  // nothing changed
    } else {
      EXPECT_EQ(falha, -1);
      EXPECT_EQ(r[1], c.Ajustada);
      EXPECT_EQ(r[0], "aaaaa");
      EXPECT_EQ(r[2], "bbbbb");
    }
  }
  TLinhasRetorno brancos(std::string("9\r\n\r\n   \r\n"));
  ASSERT_EQ(brancos.Count(), 3);
  brancos.DescartarLinhasEmBrancoNoFim();
  ASSERT_EQ(brancos.Count(), 1);
  EXPECT_EQ(brancos[0], "9");
}

// --- Golden remittances --------------------------------------------------------------------

// Where two remittances first differ: line, column and the field of the layout's table.
std::string Diferenca(const TRUViBancoClass& layout, const std::string& obtido, const std::string& esperado) {
  const auto a = Linhas(obtido), e = Linhas(esperado);
  for (std::size_t i = 0; i < std::max(a.size(), e.size()); ++i) {
    const std::string la = i < a.size() ? a[i] : "", le = i < e.size() ? e[i] : "";
    if (la == le) continue;
    std::size_t col = 0;
    while (col < la.size() && col < le.size() && la[col] == le[col]) ++col;
    std::string campo = "?";
    for (const TRegistroCnab& r : layout.RegistrosCnab())
      if (static_cast<std::size_t>(r.Largura) == le.size() && r.Reconhece(le))
        for (const TCampoCnab& c : r.Campos)
          if (static_cast<int>(col) + 1 >= c.Inicio && static_cast<int>(col) + 1 <= c.Fim)
            campo = std::string(r.Nome) + ", " + std::string(c.Nome);
    return "linha " + std::to_string(i + 1) + ", coluna " + std::to_string(col + 1) + " (" + campo + "): obtido \"" +
           la.substr(col, 20) + "\", esperado \"" + le.substr(col, 20) + "\"";
  }
  return "";
}

class RemessaGolden : public ::testing::TestWithParam<TFixtureCnab> {};

TEST_P(RemessaGolden, BytesIguaisAoDaFixture) {
  const TFixtureCnab& f = GetParam();
  TCenario c = f.Montar(f.Layout);
  qvtest::TTempDir dir;
  const std::string obtido = Remessa(c, dir);
  const std::span<const int> larguras = c.b().Banco().Layout().LargurasRegistro(f.Layout);
  for (const std::string& l : Linhas(obtido)) EXPECT_TRUE(Contem(larguras, static_cast<int>(l.size()))) << l;
  const std::string arquivo = ArquivoRemessa(f);
  // Regenerating is deliberate: QV_REGRAVAR_CNAB=1, then the diff is read field by field.
  if (std::getenv("QV_REGRAVAR_CNAB")) qvtest::WriteFile(arquivo, obtido);
  ASSERT_TRUE(std::filesystem::exists(arquivo)) << "fixture ausente: " << arquivo;
  const std::string esperado = qvtest::ReadFile(arquivo);
  EXPECT_TRUE(obtido == esperado) << Diferenca(c.b().Banco().Layout(), obtido, esperado);
}

INSTANTIATE_TEST_SUITE_P(Bancos, RemessaGolden, ::testing::ValuesIn(kFixtures),
                         [](const auto& i) { return std::string(i.param.Nome); });

// Every layout class, for each width it writes records of, has one fixture (the types that
// share a class, as cobBancoob and cobBancoSicoob, share it).
TEST(RemessaGolden, CadaLayoutComArquivosCnabTemSuasFixtures) {
  TRUViBoleto b;
  std::set<std::string> classes;
  for (const TLayoutRegistrado& l : LayoutsRegistrados()) {
    b.Banco().SetTipoCobranca(l.Tipo);
    const TRUViBancoClass& banco = b.Banco().Layout();
    if (!classes.insert(typeid(banco).name()).second) continue;
    for (const TRUViLayoutRemessa layout : {c240, c400}) {
      bool escreve = false;
      for (const TRegistroCnab& r : banco.RegistrosCnab())
        escreve = escreve || Contem(banco.LargurasRegistro(layout), r.Largura);
      if (!escreve) continue;
      SCOPED_TRACE(TipoCobrancaToStr(l.Tipo) + " " + Extensao(layout));
      int achadas = 0;
      for (const TFixtureCnab& f : kFixtures) {
        if (f.Layout != layout) continue;
        TRUViBoleto outro;
        outro.Banco().SetTipoCobranca(f.Tipo);
        if (typeid(outro.Banco().Layout()) != typeid(banco)) continue;
        ++achadas;
        EXPECT_TRUE(std::filesystem::exists(ArquivoRemessa(f)));
        EXPECT_TRUE(std::filesystem::exists(ArquivoRetorno(f, ".ret")));
      }
      // A layout whose remittance of this width cannot be written pins its return instead.
      for (const TFixtureCnab& f : kSoRetornos) {
        if (f.Layout != layout) continue;
        TCenario c = f.Montar(f.Layout);
        if (typeid(c.b().Banco().Layout()) != typeid(banco)) continue;
        ++achadas;
        qvtest::TTempDir dir;
        EXPECT_THROW(Remessa(c, dir), ERUViBoleto);
        EXPECT_TRUE(std::filesystem::exists(ArquivoRetorno(f, ".ret")));
      }
      EXPECT_EQ(achadas, 1);
    }
  }
}

// --- Returns ---------------------------------------------------------------------------------

// A title's field by the name the expectations use.
std::string CampoTitulo(TRUViBoleto& b, TRUViTitulo& t, const std::string& nome) {
  const auto data = [](rtl::TDateTime d) { return d == 0 ? std::string("0") : rtl::FormatDateTime("dd/mm/yyyy", d); };
  const auto valor = [](rtl::Currency v) { return rtl::FormatCurr("0.00", v, rtl::TFormatSettings::Invariant()); };
  const std::map<std::string, std::function<std::string()>> campos = {
      {"NossoNumero", [&] { return t.NossoNumero(); }},
      {"SeuNumero", [&] { return rtl::Trim(t.SeuNumero); }},
      {"NumeroDocumento", [&] { return rtl::Trim(t.NumeroDocumento); }},
      {"Carteira", [&] { return t.Carteira(); }},
      {"CaracTitulo", [&] { return std::to_string(static_cast<int>(t.CaracTitulo)); }},
      {"EspecieDoc", [&] { return rtl::Trim(t.EspecieDoc); }},
      {"ValorIOF", [&] { return valor(t.ValorIOF); }},
      {"ValorOutrasDespesas", [&] { return valor(t.ValorOutrasDespesas); }},
      {"Vencimento", [&] { return data(t.Vencimento()); }},
      {"DataOcorrencia", [&] { return data(t.DataOcorrencia); }},
      {"DataCredito", [&] { return data(t.DataCredito); }},
      {"ValorDocumento", [&] { return valor(t.ValorDocumento()); }},
      {"ValorPago", [&] { return valor(t.ValorPago); }},
      {"ValorRecebido", [&] { return valor(t.ValorRecebido); }},
      {"ValorMoraJuros", [&] { return valor(rtl::Currency(t.ValorMoraJuros)); }},
      {"ValorDesconto", [&] { return valor(t.ValorDesconto); }},
      {"ValorAbatimento", [&] { return valor(t.ValorAbatimento); }},
      {"ValorDespesaCobranca", [&] { return valor(t.ValorDespesaCobranca); }},
      {"ValorOutrosCreditos", [&] { return valor(t.ValorOutrosCreditos); }},
      {"Ocorrencia", [&] { return b.Banco().TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo); }},
      {"Motivos", [&] { return t.MotivoRejeicaoComando.CommaText(); }},
      {"DescricaoMotivos", [&] {
         std::string s;
         for (const std::string& m : t.DescricaoMotivoRejeicaoComando) s += (s.empty() ? "" : "|") + m;
         return s;
       }},
      {"NomeSacado", [&] { return rtl::Trim(t.Sacado.NomeSacado); }},
      {"CNPJCPFSacado", [&] { return rtl::Trim(t.Sacado.CNPJCPF); }},
      {"CodigoLiquidacao", [&] { return t.CodigoLiquidacao; }},
      {"CodigoLiquidacaoDescricao", [&] { return t.CodigoLiquidacaoDescricao; }},
      {"FormaPagto", [&] { return t.Liquidacao.FormaPagto; }},
      {"PIX", [&] { return t.QrCode.url + "|" + t.QrCode.txId; }},
  };
  return campos.at(nome)();
}

// The titles the component read, field by field, against the [TituloN] sections of `ini`.
void ConferirTitulos(TRUViBoleto& b, rtl::TMemIniFile& ini) {
  ASSERT_EQ(std::to_string(b.ListadeBoletos().Count()), ini.ReadString("Arquivo", "Titulos", "?"));
  for (int i = 0; i < b.ListadeBoletos().Count(); ++i) {
    const std::string secao = "Titulo" + std::to_string(i + 1);
    rtl::TStringList chaves;
    ini.ReadSection(secao, chaves);
    ASSERT_GT(chaves.Count(), 0) << secao;
    for (const std::string& k : chaves) {
      SCOPED_TRACE(secao + "." + k);
      EXPECT_EQ(CampoTitulo(b, b.ListadeBoletos()[i], k), ini.ReadString(secao, k, ""));
    }
  }
}

class RetornoFixture : public ::testing::TestWithParam<TFixtureCnab> {};

TEST_P(RetornoFixture, TitulosECedenteIguaisAoEsperado) {
  const TFixtureCnab& f = GetParam();
  TCenario c = f.Montar(f.Layout);
  TRUViBoleto& b = c.b();
  b.NomeArqRetorno = ArquivoRetorno(f, ".ret");
  b.LerRetorno();
  EXPECT_EQ(b.LayoutRemessa, f.Layout);
  EXPECT_EQ(b.AlertasRetorno.Count(), 0);
  rtl::TMemIniFile ini(ArquivoRetorno(f, ".ini"));
  EXPECT_EQ(std::to_string(b.NumeroArquivo), ini.ReadString("Arquivo", "NumeroArquivo", "?"));
  EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", b.DataArquivo), ini.ReadString("Arquivo", "DataArquivo", "?"));
  EXPECT_EQ(b.Cedente().NomeCedente, ini.ReadString("Arquivo", "NomeCedente", "?"));
  if (ini.ValueExists("Arquivo", "DataCreditoLanc")) {
    EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", b.DataCreditoLanc), ini.ReadString("Arquivo", "DataCreditoLanc", ""));
  }
  ConferirTitulos(b, ini);
}

INSTANTIATE_TEST_SUITE_P(Bancos, RetornoFixture, ::testing::ValuesIn(kFixtures),
                         [](const auto& i) { return std::string(i.param.Nome); });
INSTANTIATE_TEST_SUITE_P(SoRetorno, RetornoFixture, ::testing::ValuesIn(kSoRetornos),
                         [](const auto& i) { return std::string(i.param.Nome); });

// --- Returns as banks and portals deliver them ------------------------------------------------

// Where a fixture's return carries the issuer's CNPJ (11222333000181) that its reader takes with
// LeCedenteRetorno: line and column (1-based); line 0 where the reader takes no document.
struct TDocumentoRetorno {
  const char* Nome;
  int Linha;
  int Coluna;
};
const TDocumentoRetorno kDocumentos[] = {
    {"caixa240", 2, 20},     {"caixa400", 0, 0},       {"santander240", 1, 19}, {"santander400", 2, 4},
    {"banrisul240", 2, 20},  {"banrisul400", 0, 0},    {"safra240", 1, 19},     {"safra400", 2, 4},
    {"sicoob240", 2, 20},    {"sicoob400", 2, 4},      {"cresolscrs400", 2, 4}, {"cresol240", 1, 19},
    {"cresol400", 2, 4},
    {"banestes240", 1, 19},  {"banestes400", 2, 4},   {"banese240", 2, 20},    {"banese400", 2, 4},
    {"brb400", 0, 0},        {"mercantil400", 2, 4},   {"credisis240", 1, 19},   {"credisis400", 0, 0},   {"ailos240", 1, 19},
    {"ailos400", 0, 0},      {"amazonia240", 1, 19},   {"amazonia400", 0, 0},
    {"caixasicob240", 2, 20},
    {"caixasicob400", 0, 0},
    {"brasilsicoob240", 2, 136},
    {"safrabradesco400", 2, 4},
    {"unicredrs240", 1, 19},
    {"unicredrs400", 2, 4},
    {"unicredes240", 1, 19},
    {"unicredes400", 2, 4},
    {"hsbc400", 2, 4},
    {"hsbc240", 2, 20},
    {"uniprime400", 2, 4},
    {"uniprime240", 1, 19},
    {"nordeste400", 2, 4},
    {"bic400", 2, 4},
    {"bradescosicoob400", 2, 4},
    {"inter400", 0, 0},
    {"bs2400", 0, 0},
    {"vortx400", 0, 0},
    {"abc400", 2, 4},
    {"abc240", 1, 19},
    {"industrial400", 2, 4},
    {"original400", 2, 4},
    {"moneyplus240", 1, 19},
    {"moneyplus400", 2, 4},
    {"sisprime400", 2, 4},
    {"sulcredi240", 1, 19},
    {"c6400", 2, 4},
    {"pefisa400", 2, 4},
    {"fibra400", 0, 0},
    {"unicredsc240", 1, 19},
    {"unicredsc400", 2, 4},
    {"sofisa400", 2, 4},
    {"sofisasantander400", 2, 4},
    {"sofisaitau400", 0, 0},
    {"daycoval400", 2, 4},
    {"citibank240", 1, 19},
    {"citibank400", 2, 4},
    {"bocom400", 2, 4},
    {"athena400", 2, 4},
    {"multiplica400", 2, 4},
    {"petra400", 2, 4},
    {"qitech400", 2, 4},
    {"uy3400", 2, 4},
    {"pine400", 2, 4},
    {"pinebradesco400", 2, 4},
    {"rendimento400", 2, 4},
    {"alfa400", 2, 4},
    {"votorantim400", 2, 4},
    {"btg240", 1, 19},
    {"credisan400", 0, 0},
};

std::string JuntarLinhas(const std::vector<std::string>& linhas) {
  std::string bytes;
  for (const std::string& l : linhas) bytes += l + "\r\n";
  return bytes;
}

class RetornoEntregue : public ::testing::TestWithParam<TFixtureCnab> {};

// The same return cut short, stripped of its trailing blanks, with blanks added, with a
// byte-order mark, with blank lines after the trailer and with an issuer CNPJ that is not
// valid: each reads the fixture's titles, or is refused whole.
TEST_P(RetornoEntregue, TitulosDoArquivoOuRecusaInteira) {
  const TFixtureCnab& f = GetParam();
  const std::vector<std::string> linhas = Linhas(qvtest::ReadFile(ArquivoRetorno(f, ".ret")));
  rtl::TMemIniFile ini(ArquivoRetorno(f, ".ini"));
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("retorno.ret");
  const auto ler = [&](const std::string& bytes, bool leCedente = false) {
    TCenario c = f.Montar(f.Layout);
    c.b().LeCedenteRetorno = leCedente;
    qvtest::WriteFile(arquivo, bytes);
    c.b().NomeArqRetorno = arquivo;
    c.b().LerRetorno();
    return c;
  };

  // Cut before the trailer (and, in CNAB 240, before both trailers): refused, nothing read.
  for (std::size_t cortadas = 1; cortadas <= (f.Layout == c240 ? 2u : 1u); ++cortadas) {
    SCOPED_TRACE(std::to_string(cortadas) + " linha(s) a menos");
    const std::vector<std::string> curto(linhas.begin(), linhas.end() - static_cast<std::ptrdiff_t>(cortadas));
    TCenario c = f.Montar(f.Layout);
    qvtest::WriteFile(arquivo, JuntarLinhas(curto));
    c.b().NomeArqRetorno = arquivo;
    EXPECT_EQ(Mensagem<ERUViBoleto>([&] { c.b().LerRetorno(); }),
              "Arquivo de retorno incompleto: " + arquivo + "\r\nA última linha (" + std::to_string(curto.size()) +
                  ") não é o trailer do arquivo; nenhum título foi lido.");
    EXPECT_EQ(c.b().ListadeBoletos().Count(), 0);
  }

  std::vector<std::string> semBrancos = linhas, comBrancos = linhas;
  for (std::string& l : semBrancos) l.erase(l.find_last_not_of(' ') + 1);
  for (std::string& l : comBrancos) l += "   ";
  const struct {
    const char* Nome;
    std::string Bytes;
  } kEntregas[] = {
      {"sem os brancos do fim", JuntarLinhas(semBrancos)},
      {"com brancos a mais", JuntarLinhas(comBrancos)},
      {"com marca de ordem de bytes", "\xEF\xBB\xBF" + JuntarLinhas(linhas)},
      {"com linhas em branco depois do trailer", JuntarLinhas(linhas) + "\r\n" + std::string(10, ' ') + "\r\n"},
  };
  for (const auto& e : kEntregas) {
    SCOPED_TRACE(e.Nome);
    TCenario c = ler(e.Bytes);
    EXPECT_EQ(c.b().LayoutRemessa, f.Layout);
    ConferirTitulos(c.b(), ini);
  }

  // An issuer CNPJ whose check digit is wrong: the titles are read, the issuer keeps its own
  // document, and the alert names the file's.
  const TDocumentoRetorno* doc = nullptr;
  for (const TDocumentoRetorno& d : kDocumentos)
    if (std::string(d.Nome) == f.Nome) doc = &d;
  ASSERT_NE(doc, nullptr) << "sem a posição do documento do cedente: " << f.Nome;
  if (doc->Linha == 0) return;
  std::vector<std::string> invalido = linhas;
  std::string& linha = invalido.at(static_cast<std::size_t>(doc->Linha - 1));
  ASSERT_EQ(linha.substr(static_cast<std::size_t>(doc->Coluna - 1), 14), "11222333000181");
  linha.replace(static_cast<std::size_t>(doc->Coluna - 1), 14, "11222333000180");
  TCenario c = ler(JuntarLinhas(invalido), true);
  ConferirTitulos(c.b(), ini);
  EXPECT_EQ(c.b().Cedente().CNPJCPF(), "11.222.333/0001-81");
  ASSERT_EQ(c.b().AlertasRetorno.Count(), 1);
  EXPECT_EQ(c.b().AlertasRetorno[0],
            "CNPJ inválido: 11222333000180 no arquivo de retorno " + arquivo + "; o cedente mantém 11.222.333/0001-81");
}

INSTANTIATE_TEST_SUITE_P(Bancos, RetornoEntregue, ::testing::ValuesIn(kFixtures),
                         [](const auto& i) { return std::string(i.param.Nome); });
INSTANTIATE_TEST_SUITE_P(SoRetorno, RetornoEntregue, ::testing::ValuesIn(kSoRetornos),
                         [](const auto& i) { return std::string(i.param.Nome); });

// --- Caixa ---------------------------------------------------------------------------------

TEST(Caixa240, SequenciaETotaisDoLote) {
  TCenario c = Caixa(c240);
  c.Titulo(0).Mensagem.Clear();  // P, Q, R for each
  c.Titulo(0).ValorMoraJuros = 0.5;
  qvtest::TTempDir dir;
  const auto l = Linhas(Remessa(c, dir));
  ASSERT_EQ(l.size(), 10u);
  for (int i = 3; i <= 8; ++i) EXPECT_EQ(Col(l, i, 9, 13), rtl::IntToStrZero(i - 2, 5));
  EXPECT_EQ(Col(l, 9, 18, 23), "000008");
  EXPECT_EQ(Col(l, 9, 24, 29), "000002");
  EXPECT_EQ(Col(l, 9, 30, 46), "00000000000023990");
  EXPECT_EQ(Col(l, 10, 24, 29), "000010");
  // Interest of 0.50 without a code: code 1 and the amount in cents.
  EXPECT_EQ(Col(l, 3, 118, 118), "1");
  EXPECT_EQ(Col(l, 3, 127, 141), "000000000000050");
  EXPECT_EQ(Col(l, 3, 43, 57), "000000000000123");
  EXPECT_EQ(Col(l, 3, 221, 223), "105");  // protest, 5 days
}

TEST(Caixa240, MensagemUnicaDaSegmentoSEmBrancoERemessaFalhaNaoDeixaContadores) {
  TCenario c = Caixa(c240);
  c.Titulo(0).Mensagem.Clear();
  c.Titulo(0).Mensagem.Add("Uma linha");
  c.Titulo(1).SetCarteira("XX");
  qvtest::TTempDir dir;
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { Remessa(c, dir); }), "Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\"");
  EXPECT_FALSE(std::filesystem::exists(dir.File("remessa.rem")));
  c.Titulo(1).SetCarteira("RG");
  const auto l = Linhas(Remessa(c, dir));
  EXPECT_EQ(Col(l, 6, 14, 14), "S");
  EXPECT_EQ(Col(l, 6, 19, 218), std::string(200, ' '));
  EXPECT_EQ(Col(l, 5, 100, 109), "Uma linha ");
  EXPECT_EQ(Col(l, 10, 18, 23), "000009");  // 7 segments: the failed try left nothing behind
}

TEST(Caixa240, RetornoDeOutroBancoRecusado) {
  TCenario c = Caixa(c240);
  const TLinhasRetorno r("001" + std::string(237, '0') + "\r\n" + std::string(240, '0'));
  c.b().NomeArqRetorno = "ret.txt";
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { c.b().Banco().Layout().LerRetorno240(r); }),
            "ret.txtnão é um arquivo de retorno do Caixa Economica Federal");
}

TEST(Caixa400, MultaProtestoInstrucoesESequencia) {
  TCenario c = Caixa(c400);
  TRUViTitulo& t1 = c.Titulo(0);
  t1.ValorMoraJuros = 0;
  t1.DataMulta = 0;
  t1.Mensagem.Clear();
  t1.Mensagem.Add("Primeira");
  t1.Mensagem.Add("Segunda");
  qvtest::TTempDir dir;
  const auto l = Linhas(Remessa(c, dir));
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(Col(l, 2, 352, 357), "000000");  // fine date: no DataMulta, no interest
  EXPECT_EQ(Col(l, 2, 358, 367), "0000000300");
  EXPECT_EQ(Col(l, 2, 392, 393), "05");
  EXPECT_EQ(t1.Instrucao1, "01");
  EXPECT_EQ(Col(l, 2, 157, 160), "0100");
  // The second title has a write-off date 30 days after due and no protest.
  EXPECT_EQ(Col(l, 5, 392, 393), "30");
  EXPECT_EQ(c.Titulo(1).Instrucao1, "02");
  c.Titulo(1).DataBaixa = 0;
  const auto l2 = Linhas(Remessa(c, dir));
  EXPECT_EQ(Col(l2, 5, 392, 393), "99");
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(Col(l, i, 395, 400), rtl::IntToStrZero(i, 6));
  EXPECT_EQ(Col(l, 3, 1, 1), "2");
  EXPECT_EQ(Col(l, 4, 1, 3), "302");
  EXPECT_EQ(Col(l, 6, 1, 1), "9");
}

TEST(Caixa400, EspecieEDescontoAntigoEDiasQueNaoCabem) {
  TCenario c = Caixa(c400);
  TRUViTitulo& t = c.Titulo(0);
  t.EspecieDoc = "dm";
  t.DataDesconto = Dia(31, 12, 1999);
  t.Mensagem.Clear();
  t.Sacado.Email.clear();
  qvtest::TTempDir dir;
  const auto l = Linhas(Remessa(c, dir));
  EXPECT_EQ(Col(l, 2, 148, 149), "00");
  EXPECT_EQ(Col(l, 2, 174, 179), "777777");
  t.DataProtesto = rtl::IncDay(t.Vencimento(), 120);
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }),
            "O valor \"120\" não cabe no campo \"Número de dias para protesto ou devolução\" (posições 392-393, 2 "
            "caracteres)");
}

TEST(Caixa400, RetornoSoLeDetalhesERestauraTamanhoDoNossoNumero) {
  TCenario c = Caixa(c400);
  TRUViBoleto& b = c.b();
  std::string header = "02RETORNO01COBRANCA       1234471205  " + std::string(400, ' ');
  header.replace(46, 30, rtl::PadRight("DISTRIBUIDORA EXEMPLO", 30));
  header.replace(76, 3, "104");
  header.resize(400);
  std::string detalhe = "1" + std::string(399, '0');
  std::string mensagem = "2" + std::string(399, ' ');
  std::string curta = "1";  // a short line reads as empty fields
  const std::string trailer = "9" + std::string(399, ' ');
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("r.ret"), header + "\r\n" + detalhe + "\r\n" + mensagem + "\r\n" + curta + "\r\n" + trailer + "\r\n");
  b.NomeArqRetorno = dir.File("r.ret");
  b.LerRetorno();
  ASSERT_EQ(b.ListadeBoletos().Count(), 2);
  EXPECT_EQ(b.ListadeBoletos()[1].ValorDocumento(), rtl::Currency(0));
  EXPECT_EQ(b.ListadeBoletos()[1].Vencimento(), 0);
  EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 15);
}

// --- Santander -------------------------------------------------------------------------------

TEST(Santander240, UmContadorCorridoNoLote) {
  TCenario c = Santander(c240);
  qvtest::TTempDir dir;
  const auto l = Linhas(Remessa(c, dir));
  // P Q R Y S, then P Q Y S, then P alone for the write-off, then the trailers.
  const std::string esperado = "PQRYSPQYSP";
  ASSERT_EQ(l.size(), 2 + esperado.size() + 2);
  for (std::size_t i = 0; i < esperado.size(); ++i) {
    EXPECT_EQ(Col(l, static_cast<int>(i) + 3, 14, 14), std::string(1, esperado[i]));
    EXPECT_EQ(Col(l, static_cast<int>(i) + 3, 9, 13), rtl::IntToStrZero(static_cast<int64_t>(i) + 1, 5));
  }
  EXPECT_EQ(Col(l, 12, 16, 17), "02");
  EXPECT_EQ(Col(l, 13, 18, 23), "000012");
  EXPECT_EQ(Col(l, 14, 24, 29), "000014");
  // Segment P: own number with its check digit (98765 -> 4), fine 2 % in segment R.
  EXPECT_EQ(Col(l, 3, 45, 57), "0000000987654");
  EXPECT_EQ(Col(l, 5, 66, 89), "221062024000000000000200");
  EXPECT_EQ(Col(l, 6, 81, 95), "211222333000181");
  EXPECT_EQ(Col(l, 3, 221, 224), "1102");  // protest in calendar days, 10 days, write-off code 2
}

TEST(Santander240, JurosQueArredondaAZeroEEspecie31) {
  TCenario c = Santander(c240);
  TRUViTitulo& t = c.Titulo(0);
  t.ValorMoraJuros = 0.004;
  t.EspecieDoc = "BCC";
  qvtest::TTempDir dir;
  const auto l = Linhas(Remessa(c, dir));
  EXPECT_EQ(Col(l, 3, 118, 126), "300000000");
  EXPECT_EQ(Col(l, 3, 107, 108), "31");
  EXPECT_EQ(Col(l, 3, 78, 85), "00000000");
}

TEST(Santander400, TotalDoTrailerECarteira) {
  TCenario c = Santander(c400);
  c.b().Cedente().PIX.TipoChavePIX = tchNenhuma;
  c.Titulo(0).Mensagem.Clear();
  NovoTitulo(c.b(), 3, "101", "98767", Dia(30, 6, 2024), rtl::Currency(100));
  c.Titulo(0).SetValorDocumento(rtl::Currency(100));
  c.Titulo(1).SetValorDocumento(rtl::Currency(100));
  qvtest::TTempDir dir;
  const auto l = Linhas(Remessa(c, dir));
  ASSERT_EQ(l.size(), 8u);  // header, (1, 2) x 3, trailer
  EXPECT_EQ(Col(l, 8, 2, 7), "000008");
  EXPECT_EQ(Col(l, 8, 8, 20), "0000000030000");
  EXPECT_EQ(Col(l, 2, 108, 108), "5");
  EXPECT_EQ(Col(l, 2, 143, 147), "34561");
  EXPECT_EQ(Col(l, 2, 157, 158), "06");  // protest 10 days after due
  EXPECT_EQ(Col(l, 2, 392, 393), "10");
  c.b().Cedente().ResponEmissao = tbBancoEmite;
  const auto l2 = Linhas(Remessa(c, dir));
  EXPECT_EQ(Col(l2, 2, 108, 108), "1");
  EXPECT_EQ(Col(l2, 2, 143, 147), "00000");
}

TEST(Santander400, PagamentoSemCodigoSaiEmBranco) {
  TCenario c = Santander(c400);
  c.Titulo(0).TipoPagamento = tpSomente_Valor_Minimo;
  qvtest::TTempDir dir;
  const auto l = Linhas(Remessa(c, dir));
  EXPECT_EQ(Col(l, 3, 1, 3), "8  ");
}

TEST(Santander400, RetornoDeArquivoSemDetalheRecusado) {
  TCenario c = Santander(c400);
  std::string header = "02RETORNO" + std::string(391, ' ');
  header.replace(76, 3, "033");
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("r.ret"), header + "\r\n");
  c.b().NomeArqRetorno = dir.File("r.ret");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { c.b().LerRetorno(); }),
            "Arquivo de retorno incompleto: " + dir.File("r.ret") +
                "\r\nA última linha (1) não é o trailer do arquivo; nenhum título foi lido.");
}

// --- Banrisul --------------------------------------------------------------------------------

TEST(Banrisul240, MarcadoresNumeradosPeloTrailer) {
  TCenario c = Banrisul(c240);
  c.b().Banco().SetLayoutVersaoArquivo(40);
  c.b().Banco().SetLayoutVersaoLote(20);
  c.b().Cedente().PIX.Chave.clear();
  c.Titulo(0).DataProtesto = rtl::IncDay(c.Titulo(0).Vencimento(), 10);
  qvtest::TTempDir dir;
  const auto l = Linhas(Remessa(c, dir));
  ASSERT_EQ(l.size(), 9u);
  for (int i = 3; i <= 7; ++i) EXPECT_EQ(Col(l, i, 9, 13), rtl::IntToStrZero(i - 2, 5));
  EXPECT_EQ(Col(l, 8, 18, 23), "000007");
  EXPECT_EQ(Col(l, 8, 24, 29), "000002");
  EXPECT_EQ(Col(l, 8, 30, 46), "00000000000020025");
  EXPECT_EQ(Col(l, 9, 24, 29), "000009");
  EXPECT_EQ(Col(l, 3, 221, 223), "110");
  EXPECT_EQ(Col(l, 6, 221, 223), "000");
  // The second title: an empty Instrucao2 and a write-off 30 days after due.
  EXPECT_EQ(Col(l, 6, 224, 227), "1030");
}

TEST(Banrisul240, ProtestoDeCemDiasRecusadoECodigoDeBaixa) {
  TCenario c = Banrisul(c240);
  c.Titulo(0).DataProtesto = rtl::IncDay(c.Titulo(0).Vencimento(), 100);
  qvtest::TTempDir dir;
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }),
            "O valor \"100\" não cabe no campo \"Número de dias para protesto\" (posições 222-223, 2 caracteres)");
  c.Titulo(0).DataProtesto = 0;
  c.Titulo(0).CodigoNegativacao = cnNaoProtestar;
  c.Titulo(1).Instrucao2 = "4";
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { Remessa(c, dir); }), "Código de Baixa/Devolução informado incorretamente!");
  c.Titulo(1).Instrucao2.clear();
  const auto l = Linhas(Remessa(c, dir));
  EXPECT_EQ(Col(l, 3, 221, 223), "300");
}

TEST(Banrisul400, TotalPorObjetoZeradoPeloHeader) {
  TCenario c = Banrisul(c400);
  qvtest::TTempDir dir;
  const auto l = Linhas(Remessa(c, dir));
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(Col(l, 4, 28, 40), "0000000020025");
  EXPECT_EQ(Col(l, 4, 395, 400), "000004");
  EXPECT_EQ(Col(l, 2, 157, 158), "09");
  EXPECT_EQ(Col(l, 2, 370, 371), "10");
  EXPECT_EQ(Col(l, 3, 157, 158), "15");
  // A second remittance of the same object starts its total again; another object has its own.
  TCenario outro = Banrisul(c400);
  qvtest::TTempDir dir2;
  Remessa(outro, dir2);
  EXPECT_EQ(Col(Linhas(Remessa(c, dir)), 4, 28, 40), "0000000020025");
}

TEST(Banrisul400, Instrucao23SemProtestoNemBaixa) {
  TCenario c = Banrisul(c400);
  c.Titulo(1).DataBaixa = 0;
  c.Titulo(1).Instrucao1 = "07";
  c.Titulo(0).Instrucao1 = "9";
  qvtest::TTempDir dir;
  const auto l = Linhas(Remessa(c, dir));
  EXPECT_EQ(c.Titulo(1).Instrucao1, "23");
  EXPECT_EQ(Col(l, 2, 157, 158), " 9");
}

TEST(Banrisul400, RetornoRestauraOTamanhoDoNossoNumero) {
  TCenario c = Banrisul(c400);
  c.b().NomeArqRetorno = ArquivoRetorno(kFixtures[5], ".ret");
  c.b().LerRetorno();
  EXPECT_EQ(c.b().Banco().TamanhoMaximoNossoNum(), 8);
  EXPECT_EQ(c.b().ListadeBoletos()[0].NossoNumero(), "0000000183");
}

// Values the layouts have no code for, and numbers that do not fit their field.
TEST(ValoresSemCodigo, PadraoOuBrancosENumerosGrandesRecusados) {
  qvtest::TTempDir dir;
  TCenario caixa = Caixa(c240);
  caixa.b().Cedente().ResponEmissao = tbBancoPreEmite;
  EXPECT_EQ(Col(Linhas(Remessa(caixa, dir)), 3, 61, 62), "  ");
  TCenario caixa400 = Caixa(c400);
  caixa400.b().Cedente().ResponEmissao = tbBancoReemite;
  EXPECT_EQ(Col(Linhas(Remessa(caixa400, dir)), 2, 28, 29), "  ");
  TCenario banrisul = Banrisul(c240);
  banrisul.Titulo(0).Sacado.Pessoa = pNenhum;
  banrisul.Titulo(1).Sacado.Pessoa = pOutras;
  const auto l = Linhas(Remessa(banrisul, dir));
  EXPECT_EQ(Col(l, 4, 18, 18), "0");
  EXPECT_EQ(Col(l, 9, 18, 18), "9");
  TCenario santander = Santander(c400);
  santander.Titulo(0).DataProtesto = rtl::IncDay(santander.Titulo(0).Vencimento(), 100);
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { Remessa(santander, dir); }),
            "O valor \"100\" não cabe no campo \"Número de dias para protesto\" (posições 392-393, 2 caracteres)");
  TCenario grande = Caixa(c240);
  grande.Titulo(0).SetValorDocumento(rtl::Currency(int64_t{100000000000000}));
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { Remessa(grande, dir); }),
            "O valor \"10000000000000000\" não cabe no campo \"Valor nominal do título\" (posições 86-100, 15 "
            "caracteres)");
  TCenario semData = Caixa(c240);
  semData.Titulo(1).DataBaixa = 0;
  semData.Titulo(1).SetVencimento(0);
  EXPECT_EQ(Col(Linhas(Remessa(semData, dir)), 7, 78, 85), "00000000");
}

// --- Return lines composed in the tests ------------------------------------------------------

// A line of `largura` blanks with each text at its column (1-based).
std::string Linha(int largura, std::initializer_list<std::pair<int, std::string>> campos) {
  std::string l(static_cast<std::size_t>(largura), ' ');
  for (const auto& [coluna, texto] : campos) l.replace(static_cast<std::size_t>(coluna - 1), texto.size(), texto);
  return l;
}

// Writes the lines as a return file and has the component read it.
void LerRetorno(TCenario& c, const qvtest::TTempDir& dir, const std::vector<std::string>& linhas) {
  std::string bytes;
  for (const std::string& l : linhas) bytes += l + "\r\n";
  qvtest::WriteFile(dir.File("retorno.ret"), bytes);
  c.b().NomeArqRetorno = dir.File("retorno.ret");
  c.b().LerRetorno();
}

// --- FEBRABAN records of the base --------------------------------------------------------------

TEST(Febraban240, TrailerSemContagemDoLayoutContaTresSegmentosPorTitulo) {
  TCenario c = CresolSCRS(c240);
  TRUViBancoClass& banco = c.b().Banco().Layout();
  const auto cabecalho = Linhas(banco.GerarRegistroHeader240(3));
  ASSERT_EQ(cabecalho.size(), 2u);
  EXPECT_EQ(Col(cabecalho, 1, 1, 8), "23700000");
  EXPECT_EQ(Col(cabecalho, 1, 103, 132), rtl::PadRight("Bradesco", 30));
  EXPECT_EQ(Col(cabecalho, 2, 8, 11), "1R01");
  rtl::TStringList remessa;
  for (int i = 0; i < 3; ++i) remessa.Add("entrada");  // the header and two titles
  const auto trailer = Linhas(banco.GerarRegistroTrailler240(remessa));
  EXPECT_EQ(Col(trailer, 1, 18, 23), "000008");
  EXPECT_EQ(Col(trailer, 2, 1, 8), "23799999");
  EXPECT_EQ(Col(trailer, 2, 24, 29), "000010");
  // The counters are zero again: a trailer of the header alone counts nothing.
  rtl::TStringList vazia;
  vazia.Add("header");
  EXPECT_EQ(Col(Linhas(banco.GerarRegistroTrailler240(vazia)), 1, 18, 23), "000002");
}

// The base reader, which Cresol SC/RS keeps: own number at 46, carteira at 39-40 and the
// FEBRABAN U amounts (paid at 78-92, credited at 93-107).
TEST(Febraban240, LeitorDaBaseComOCorrespondenteESegmentoU) {
  TCenario c = CresolSCRS(c240);
  const std::string header = Linha(240, {{1, "133"}, {8, "0"}, {18, "2"}, {19, "11222333000181"}, {143, "2"},
                                         {144, "13062024"}, {158, "000061"}});
  const std::string t = Linha(240, {{1, "237"}, {8, "3"}, {14, "T"}, {16, "06"}, {39, "09"}, {46, "00000000001"},
                                    {58, "1"}, {59, "NF1001"}, {74, "20062024"}, {82, "000000000025000"}});
  const std::string u = Linha(240, {{1, "237"}, {8, "3"}, {14, "U"}, {78, "000000000025010"},
                                    {93, "000000000024760"}, {138, "20062024"}});
  qvtest::TTempDir dir;
  LerRetorno(c, dir, {header, t, u, Linha(240, {{8, "9"}})});
  ASSERT_EQ(c.b().ListadeBoletos().Count(), 1);
  TRUViTitulo& titulo = c.Titulo(0);
  EXPECT_EQ(titulo.NossoNumero(), "00000000001");
  EXPECT_EQ(titulo.Carteira(), "09");
  EXPECT_EQ(titulo.ValorPago, rtl::Currency(250.10));
  EXPECT_EQ(titulo.ValorRecebido, rtl::Currency(247.60));
  EXPECT_EQ(c.b().NumeroArquivo, 61);
  EXPECT_EQ(titulo.OcorrenciaOriginal.Descricao(), "06-Liquidação Normal");
}

// --- Safra -----------------------------------------------------------------------------------

TEST(Safra240, RegistroEBaixaNumeramOLoteEOsTrailers) {
  TCenario c = Safra(c240);
  qvtest::TTempDir dir;
  const auto l = Linhas(Remessa(c, dir));
  ASSERT_EQ(l.size(), 8u);
  const char* segmentos[] = {"P", "Q", "R", "P"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Col(l, i + 3, 9, 14), rtl::IntToStrZero(i + 1, 5) + segmentos[i]);
  }
  EXPECT_EQ(Col(l, 6, 16, 17), "02");
  EXPECT_EQ(Col(l, 7, 18, 46), "00000600000200000000000015025");
  EXPECT_EQ(Col(l, 8, 24, 29), "000008");
  // Protest date, 5 days and instruction "7": calendar days; without a protest date "3".
  EXPECT_EQ(c.Titulo(0).Instrucao1, "1");
  EXPECT_EQ(Col(l, 3, 221, 223), "105");
  EXPECT_EQ(Col(l, 6, 221, 223), "300");
  // A second remittance on the same object starts its counts again.
  EXPECT_EQ(Linhas(Remessa(c, dir)), l);
}

TEST(Safra240, EspecieVersao60ECarteiraSemCodigo) {
  TCenario c = Safra(c240);
  qvtest::TTempDir dir;
  c.Titulo(0).EspecieDoc = "DMI";
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { Remessa(c, dir); }), "Espécie de documento informada incorretamente!");
  EXPECT_FALSE(std::filesystem::exists(dir.File("remessa.rem")));
  c.Titulo(0).EspecieDoc = "13";
  c.b().Banco().SetLayoutVersaoLote(60);
  c.b().Cedente().ResponEmissao = tbBancoEmite;
  auto l = Linhas(Remessa(c, dir));
  EXPECT_EQ(Col(l, 3, 107, 108), "13");
  EXPECT_EQ(Col(l, 2, 14, 16), "060");
  EXPECT_EQ(Col(l, 3, 61, 62), "12");  // the bank emits, the client distributes
  c.b().Banco().SetLayoutVersaoLote(45);
  c.b().Cedente().CaracTitulo = tcVendor;
  c.Titulo(0).TipoDesconto = tdValorAntecipacaoDiaUtil;
  c.Titulo(0).Sacado.Pessoa = pNenhum;
  l = Linhas(Remessa(c, dir));
  // No code for the portfolio nor the discount kind: blank, and the title is counted nowhere;
  // a payer of no kind is "0", not informed.
  EXPECT_EQ(Col(l, 3, 61, 62), " 2");
  EXPECT_EQ(Col(l, 3, 142, 142), " ");
  EXPECT_EQ(Col(l, 7, 24, 115), std::string(92, '0'));
  EXPECT_EQ(Col(l, 4, 18, 18), "0");
}

TEST(Safra240, RetornoDeOutroDocumentoOuBanco) {
  TCenario c = Safra(c240);
  const TFixtureCnab& f = kFixtures[6];
  c.b().Cedente().SetCNPJCPF("11.444.777/0001-61");
  c.b().NomeArqRetorno = ArquivoRetorno(f, ".ret");
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { c.b().LerRetorno(); }),
            "CNPJ\\CPF: 11222333000181 do arquivo não corresponde aos dados do Cedente!");
  c.b().LeCedenteRetorno = true;
  c.b().LerRetorno();
  EXPECT_EQ(c.b().Cedente().CNPJCPF(), "11.222.333/0001-81");
  EXPECT_EQ(c.b().Cedente().Convenio, "1234");
  const TLinhasRetorno outro("341" + std::string(237, ' ') + "\r\n" + std::string(240, ' '));
  c.b().NomeArqRetorno = "r.ret";
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { c.b().Banco().Layout().LerRetorno240(outro); }),
            "r.retnão é um arquivo de retorno do Banco Safra");
}

TEST(Safra400, TrailerInstrucao3MultaERemessaDeQuatroDigitos) {
  TCenario c = Safra(c400);
  qvtest::TTempDir dir;
  c.b().DirArqRemessa = dir.Path();
  c.b().NomeArqRemessa = "r.rem";
  const auto l = Linhas(qvtest::ReadFile(c.b().GerarRemessa(1234)));
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(Col(l, 4, 369, 400), "00000002000000000015025234000004");
  EXPECT_EQ(Col(l, 1, 392, 394), "234");  // a remittance number keeps its last three digits
  EXPECT_EQ(Col(l, 3, 106, 107), "02");
  EXPECT_EQ(Col(l, 3, 159, 160), "10");
  EXPECT_EQ(Col(l, 2, 206, 218), "2106240200000");  // fine instruction 16: date, 2.00 %, "000"
  c.Titulo(0).EspecieDoc = "DMI";
  c.Titulo(0).Instrucao1.clear();
  c.Titulo(0).ValorAbatimento = rtl::Currency(3);
  const auto l2 = Linhas(Remessa(c, dir));
  EXPECT_EQ(Col(l2, 2, 148, 149), "DM");
  EXPECT_EQ(Col(l2, 2, 206, 218), "0000000000300");
  c.Titulo(1).SetValorDocumento(rtl::Currency(int64_t{100000000000}));
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }),
            "O valor \"10000000000000\" não cabe no campo \"Valor nominal do título\" (posições 127-139, 13 "
            "caracteres)");
}

TEST(Safra400, TotaisSaoDeCadaObjetoEZeradosPeloHeader) {
  TCenario c = Safra(c400);
  TCenario outro = Safra(c400);
  qvtest::TTempDir dir, dir2;
  Remessa(outro, dir2);
  const auto primeira = Linhas(Remessa(c, dir));
  Remessa(outro, dir2);
  EXPECT_EQ(Col(Linhas(Remessa(c, dir)), 4, 369, 391), Col(primeira, 4, 369, 391));
  EXPECT_EQ(Col(primeira, 4, 369, 391), "00000002000000000015025");
}

TEST(Safra400, RetornoComOutroCodigoDeEmpresa) {
  TCenario c = Safra(c400);
  c.b().Cedente().CodigoCedente = "99999";
  c.b().NomeArqRetorno = ArquivoRetorno(kFixtures[7], ".ret");
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { c.b().LerRetorno(); }), "Código da Empresa do arquivo inválido");
  EXPECT_EQ(c.b().Cedente().TipoInscricao, pJuridica);
  c.b().LeCedenteRetorno = true;
  c.b().Cedente().NomeCedente = "Outro";
  c.b().LerRetorno();
  EXPECT_EQ(c.b().Cedente().CodigoCedente, "01234123456789");
  EXPECT_EQ(c.b().Cedente().NomeCedente, "DISTRIBUIDORA EXEMPLO LTDA");
  EXPECT_EQ(c.b().ListadeBoletos().Count(), 2);
}

// --- Sicoob ------------------------------------------------------------------------------------

TEST(Sicoob240, QuatroSegmentosPorTituloETotaisDoLote) {
  TCenario c = Sicoob(c240);
  qvtest::TTempDir dir;
  const auto l = Linhas(Remessa(c, dir));
  ASSERT_EQ(l.size(), 12u);
  const std::string segmentos = "PQRSPQRS";
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Col(l, i + 3, 9, 14), rtl::IntToStrZero(i + 1, 5) + segmentos[i]);
  EXPECT_EQ(Col(l, 11, 18, 46), "00001000000200000000000020025");
  EXPECT_EQ(Col(l, 12, 24, 29), "000012");
  EXPECT_EQ(c.Titulo(0).CodigoMora(), "2");
  // Without interest: code "0", no date and no amount, whatever CodigoMora was.
  EXPECT_EQ(c.Titulo(1).CodigoMora(), "0");
  EXPECT_EQ(Col(l, 7, 118, 141), "0" + std::string(23, '0'));
  EXPECT_EQ(Col(l, 7, 221, 223), "300");
  EXPECT_EQ(Col(l, 10, 19, 218), std::string(200, ' '));  // no messages
  EXPECT_EQ(Col(l, 3, 38, 47), "0000000010");
}

TEST(Sicoob240, VersaoLongaDoNossoNumeroEmissaoSemCodigoEMensagemLonga) {
  TCenario c = Sicoob(c240);
  c.b().Banco().SetLayoutVersaoArquivo(810);
  c.b().Cedente().ResponEmissao = tbBancoPreEmite;
  c.Titulo(0).SetNossoNumero("12345678");
  c.Titulo(0).Mensagem.Clear();
  c.Titulo(0).Mensagem.Add(std::string(250, 'x'));
  qvtest::TTempDir dir;
  const auto l = Linhas(Remessa(c, dir));
  EXPECT_EQ(Col(l, 1, 164, 166), "081");
  EXPECT_EQ(Col(l, 3, 38, 47), "0012345678");
  EXPECT_EQ(Col(l, 3, 61, 61), " ");
  EXPECT_EQ(Col(l, 6, 19, 218), std::string(200, 'x'));
}

TEST(Sicoob240, RemessaQueFalhaNaoDeixaValorNoLoteSeguinte) {
  TCenario c = Sicoob(c240);
  qvtest::TTempDir dir;
  c.Titulo(1).SetValorDocumento(rtl::Currency(int64_t{100000000000000}));
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }),
            "O valor \"10000000000000000\" não cabe no campo \"Valor nominal do título\" (posições 86-100, 15 "
            "caracteres)");
  c.Titulo(1).SetValorDocumento(rtl::Currency(50.25));
  EXPECT_EQ(Col(Linhas(Remessa(c, dir)), 11, 30, 46), "00000000000020025");
}

TEST(Sicoob240, RetornoDeOutroCedente) {
  const TFixtureCnab& f = kFixtures[8];
  struct TCaso {
    const char* Nome;
    std::function<void(TRUViCedente&)> Muda;
    std::string Mensagem;
  };
  const TCaso casos[] = {
      {"documento", [](TRUViCedente& c) { c.SetCNPJCPF("11.444.777/0001-61"); }, "CNPJ\\CPF do arquivo inválido"},
      {"agência", [](TRUViCedente& c) { c.SetAgencia("3070"); }, "Agencia do arquivo 03069 inválida, config 3070"},
      {"conta", [](TRUViCedente& c) { c.ContaDigito = "8"; },
       "Conta do arquivo 0000001234567 inválida, config 0000001234568"},
  };
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.Nome);
    TCenario c = Sicoob(c240);
    caso.Muda(c.b().Cedente());
    c.b().NomeArqRetorno = ArquivoRetorno(f, ".ret");
    EXPECT_EQ(Mensagem<rtl::Exception>([&] { c.b().LerRetorno(); }), caso.Mensagem);
    c.b().LeCedenteRetorno = true;
    c.b().LerRetorno();
    EXPECT_EQ(c.b().ListadeBoletos().Count(), 2);
  }
}

TEST(Sicoob240, RetornoComNossoNumeroLongo) {
  TCenario c = Sicoob(c240);
  c.b().LerNossoNumeroCompleto = true;
  c.b().NomeArqRetorno = ArquivoRetorno(kFixtures[8], ".ret");
  c.b().LerRetorno();
  EXPECT_EQ(c.Titulo(0).NossoNumero(), "00000010");
  EXPECT_EQ(c.b().Banco().LayoutVersaoArquivo(), 81);  // the version is back
}

TEST(Sicoob400, SequenciaDeUmTituloMensagemENomeAlinhado) {
  TCenario c = Sicoob(c400);
  c.b().ListadeBoletos().Clear();
  TRUViTitulo& t = NovoTitulo(c.b(), 1, "1", "1", Dia(20, 6, 2024), rtl::Currency(10));
  t.Mensagem.Add("ab");
  t.Mensagem.Add(" cd ");
  c.b().Cedente().NomeCedente = "Loja Exemp";
  qvtest::TTempDir dir;
  const auto l = Linhas(Remessa(c, dir));
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(Col(l, 2, 395, 400), "000002");
  EXPECT_EQ(Col(l, 3, 395, 400), "000003");
  EXPECT_EQ(Col(l, 2, 352, 356), "ABCD ");
  EXPECT_EQ(Col(l, 1, 47, 76), std::string(20, ' ') + "LOJA EXEMP");
  t.SetCarteira("");
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { Remessa(c, dir); }), "Carteira Inválida.\r\n");
}

TEST(Sicoob400, RetornoLeOCedenteSoQuandoPedido) {
  TCenario c = Sicoob(c400);
  c.b().Cedente().CodigoCedente = "999";
  c.b().NomeArqRetorno = ArquivoRetorno(kFixtures[9], ".ret");
  c.b().LerRetorno();
  EXPECT_EQ(c.b().Cedente().CodigoCedente, "999");
  c.b().LeCedenteRetorno = true;
  c.b().Cedente().TipoInscricao = pFisica;
  c.b().LerRetorno();
  EXPECT_EQ(c.b().Cedente().CodigoCedente, "00123456");
  EXPECT_EQ(c.b().Cedente().TipoInscricao, pJuridica);  // only "11" is a person
}

// --- Cresol SC/RS ------------------------------------------------------------------------------

TEST(CresolSCRS400, MultaFixaEmPercentualMensagemENossoNumeroDoBanco) {
  TCenario c = CresolSCRS(c400);
  qvtest::TTempDir dir;
  const auto l = Linhas(Remessa(c, dir));
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(Col(l, 2, 66, 70), "20200");
  EXPECT_EQ(Col(l, 3, 1, 1), "2");
  EXPECT_EQ(Col(l, 3, 162, 321), std::string(160, ' '));  // two lines after the first
  EXPECT_EQ(Col(l, 4, 82, 82), "P");
  c.b().Cedente().ResponEmissao = tbBancoEmite;
  c.Titulo(1).SetNossoNumero("");
  const auto l2 = Linhas(Remessa(c, dir));
  EXPECT_EQ(Col(l2, 4, 71, 82), "000000000000");
}

TEST(CresolSCRS400, SemRemessaCnab240) {
  TCenario c = CresolSCRS(c240);
  qvtest::TTempDir dir;
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { Remessa(c, dir); }), "CNAB 240 não implementado para esse Banco!");
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(CresolSCRS400, RetornoDeOutraContaOuEmpresa) {
  const TFixtureCnab& f = kFixtures[10];
  TCenario c = CresolSCRS(c400);
  c.b().Cedente().Convenio = "1";
  c.b().NomeArqRetorno = ArquivoRetorno(f, ".ret");
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { c.b().LerRetorno(); }), "Código da Empresa do arquivo inválido");
  c.b().Cedente().SetConta("7654321");
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { c.b().LerRetorno(); }),
            "Agencia: 01234 \\ Conta: 1234567 do arquivo não correspondem aos dados do Cedente!");
  c.b().LeCedenteRetorno = true;
  c.b().LerRetorno();
  EXPECT_EQ(c.b().Cedente().Conta(), "1234567");
  EXPECT_EQ(c.b().Cedente().AgenciaDigito, "0");
}

// --- Cresol --------------------------------------------------------------------------------

TEST(Cresol240, HeaderComONomeDaConfederacaoEONomeDeVolta) {
  TCenario c = Cresol133(c240);
  qvtest::TTempDir dir;
  const auto l = Linhas(Remessa(c, dir));
  EXPECT_EQ(Col(l, 1, 1, 3), "133");
  EXPECT_EQ(Col(l, 1, 164, 166), "084");
  EXPECT_EQ(Col(l, 2, 14, 16), "042");
  EXPECT_EQ(c.b().Banco().Nome(), "Cresol");
  // A header that fails gives the name back too.
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { c.b().Banco().Layout().GerarRegistroHeader240(-1); }),
            "Valor negativo \"-1\" no campo \"Número sequencial do arquivo\" (posições 158-163)");
  EXPECT_EQ(c.b().Banco().Nome(), "Cresol");
  // P and Q without discounts or fine, R with the fine.
  EXPECT_EQ(Col(l, 5, 14, 14), "R");
  EXPECT_EQ(Col(l, 6, 9, 14), "00004P");
  EXPECT_EQ(Col(l, 7, 9, 14), "00005Q");
  EXPECT_EQ(Col(l, 8, 18, 23), "000007");
}

TEST(Cresol240, JurosSemCodigoDeMoraAceitoEEmissaoSemCodigo) {
  TCenario c = Cresol133(c240);
  c.Titulo(0).CodigoMoraJuros = cjIsento;
  c.Titulo(0).ValorMoraJuros = 1;
  qvtest::TTempDir dir;
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { Remessa(c, dir); }), "Informar CodigoMoraJuros (cjValordia/cjTaxaMensal) !");
  c.Titulo(0).SetCodigoMora("2");
  c.b().Cedente().ResponEmissao = tbBancoPreEmite;
  const auto l = Linhas(Remessa(c, dir));
  EXPECT_EQ(Col(l, 3, 118, 118), "2");
  EXPECT_EQ(Col(l, 3, 61, 61), " ");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { c.Titulo(0).SetCodigoMora("3"); }),
            "Código de Mora/Juros informado não é permitido para este banco!");
}

TEST(Cresol240, RetornoDeOutroDocumentoOuCarteiraIlegivel) {
  TCenario c = Cresol133(c240);
  const std::string header = Linha(240, {{1, "133"}, {8, "0"}, {18, "1"}, {22, "12345678909"}, {143, "2"}});
  const std::string t = Linha(240, {{1, "133"}, {8, "3"}, {14, "T"}, {58, "X"}});
  qvtest::TTempDir dir;
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { LerRetorno(c, dir, {header, t, Linha(240, {{8, "9"}})}); }),
            "CNPJ\\CPF: 12345678909 do arquivo não corresponde aos dados do Cedente!");
  c.b().LeCedenteRetorno = true;
  EXPECT_EQ(Mensagem<rtl::EConvertError>([&] { LerRetorno(c, dir, {header, t, Linha(240, {{8, "9"}})}); }),
            "'X' is not a valid integer value");
  EXPECT_EQ(c.b().Cedente().TipoInscricao, pFisica);
}

// --- Banestes ----------------------------------------------------------------------------------

TEST(Banestes240, DoisTitulosDezRegistrosNoLoteEMovimentosDoLayout) {
  TCenario c = Banestes(c240);
  TRUViBoleto& b = c.b();
  b.ListadeBoletos().Clear();
  NovoTitulo(b, 1, "11", "1", Dia(20, 6, 2024), rtl::Currency(150)).EspecieDoc = "dm";
  NovoTitulo(b, 2, "11", "2", Dia(30, 6, 2024), rtl::Currency(50));
  qvtest::TTempDir dir;
  const auto l = Linhas(Remessa(c, dir));
  ASSERT_EQ(l.size(), 12u);
  EXPECT_EQ(Col(l, 3, 107, 108), "99");  // kinds are compared exactly
  EXPECT_EQ(Col(l, 11, 18, 23), "000010");
  EXPECT_EQ(Col(l, 11, 24, 46), "00000200000000000020000");
  EXPECT_EQ(Col(l, 12, 18, 35), std::string(18, '0'));

  TRUViBanco& banco = b.Banco();
  EXPECT_EQ(banco.TipoOcorrenciaToCodRemessa(toRemessaConcederDesconto), "07");
  EXPECT_EQ(banco.TipoOcorrenciaToCodRemessa(toRemessaAlterarOutrosDados), "31");
  b.LayoutRemessa = c400;
  EXPECT_EQ(banco.TipoOcorrenciaToCodRemessa(toRemessaConcederDesconto), "12");
  EXPECT_EQ(banco.TipoOcorrenciaToCodRemessa(toRemessaAlterarOutrosDados), "01");
  b.LayoutRemessa = c240;

  // A movement the layout has no code for is not sent as an entry.
  c.Titulo(1).OcorrenciaOriginal.Tipo = toRemessaAlterarSeuNumero;
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }),
            "Remessa do título NF1002 (nosso número 00000002): a ocorrência " +
                std::to_string(static_cast<int>(toRemessaAlterarSeuNumero)) +
                " não tem código de movimento no Banestes e não é uma entrada de título");
}

TEST(Banestes240, DiasQueNaoCabemRecusados) {
  qvtest::TTempDir dir;
  TCenario protesto = Banestes(c240);
  protesto.Titulo(0).DiasDeProtesto = 120;
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { Remessa(protesto, dir); }),
            "Remessa do título NF1001 (nosso número 00000001): 120 dias de DiasDeProtesto não cabem nos 2 dígitos "
            "do campo");
  TCenario baixa = Banestes(c240);
  baixa.Titulo(1).DataBaixa = rtl::IncDay(baixa.Titulo(1).Vencimento(), 1000);
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { Remessa(baixa, dir); }),
            "Remessa do título NF1002 (nosso número 00000002): 1000 dias de DataBaixa não cabem nos 3 dígitos do "
            "campo");
}

TEST(Banestes400, ProtestoEmissaoEInscricaoDoCedente) {
  qvtest::TTempDir dir;
  TCenario c = Banestes(c400);
  c.b().Cedente().TipoInscricao = pFisica;
  c.b().Cedente().SetCNPJCPF("123.456.789-09");
  c.Titulo(1).Instrucao1 = "6";
  c.Titulo(1).Instrucao2 = " 7";
  const auto l = Linhas(Remessa(c, dir));
  EXPECT_EQ(Col(l, 2, 2, 17), "0112345678909000");
  EXPECT_EQ(Col(l, 2, 157, 160), "P610");
  EXPECT_EQ(Col(l, 3, 157, 160), "0607");

  c.Titulo(0).DataProtesto = rtl::IncDay(c.Titulo(0).Vencimento(), 120);
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }),
            "Remessa do título NF1001 (nosso número 00000001): 120 dias de DiasDeProtesto não cabem nos 2 dígitos "
            "do campo");
  c.Titulo(0).DataProtesto = 0;
  c.b().Cedente().ResponEmissao = tbBancoPreEmite;
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }),
            "Remessa CNAB 400 do Banestes, título NF1001 (nosso número 00000001): Cedente.ResponEmissao "
            "tbBancoPreEmite não tem código nas posições 143-149");
  c.b().Cedente().ResponEmissao = tbBancoReemite;
  EXPECT_EQ(Col(Linhas(Remessa(c, dir)), 2, 143, 149), "0000021");
}

TEST(Banestes240, RetornoDeOutroBancoDocumentoContaOuLote) {
  TCenario c = Banestes(c240);
  const TFixtureCnab& f = kFixtures[13];
  const std::vector<std::string> linhas = Linhas(qvtest::ReadFile(ArquivoRetorno(f, ".ret")));
  qvtest::TTempDir dir;
  const auto com = [&](int linha, int coluna, const std::string& texto) {
    std::vector<std::string> l = linhas;
    l.at(static_cast<std::size_t>(linha - 1)).replace(static_cast<std::size_t>(coluna - 1), texto.size(), texto);
    return l;
  };
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { LerRetorno(c, dir, com(2, 9, "R")); }),
            dir.File("retorno.ret") + " não é um arquivo de retorno.");
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { LerRetorno(c, dir, com(1, 59, "000000123457")); }),
            "Conta do arquivo inválida.");
  c.b().Cedente().SetCNPJCPF("11.444.777/0001-61");
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { LerRetorno(c, dir, linhas); }), "CNPJ\\CPF do arquivo inválido.");
  // Taking the issuer from the file: a CPF from column 22, the account without leading zeros.
  c.b().LeCedenteRetorno = true;
  LerRetorno(c, dir, com(1, 18, "1000" + std::string("12345678909")));
  EXPECT_EQ(c.b().Cedente().TipoInscricao, pFisica);
  EXPECT_EQ(c.b().Cedente().CNPJCPF(), "123.456.789-09");
  EXPECT_EQ(c.b().Cedente().Conta(), "00000123456");
  EXPECT_EQ(c.b().ListadeBoletos().Count(), 2);
  const TLinhasRetorno outro("104" + std::string(4, '0') + "0" + std::string(232, ' '));
  c.b().NomeArqRetorno = "r.ret";
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { c.b().Banco().Layout().LerRetorno240(outro); }),
            "r.ret não é um arquivo do Banestes");
}

TEST(Banestes400, RetornoDeOutroBancoDocumentoOuConta) {
  TCenario c = Banestes(c400);
  const std::vector<std::string> linhas = Linhas(qvtest::ReadFile(ArquivoRetorno(kFixtures[14], ".ret")));
  qvtest::TTempDir dir;
  c.b().Cedente().SetConta("00000654321");
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { LerRetorno(c, dir, linhas); }), "Agencia\\Conta do arquivo inválido");
  c.b().Cedente().SetCNPJCPF("11.444.777/0001-61");
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { LerRetorno(c, dir, linhas); }), "CNPJ\\CPF do arquivo inválido");
  const TLinhasRetorno outro("02RETORNO" + std::string(67, ' ') + "104" + std::string(321, ' '));
  c.b().NomeArqRetorno = "r.ret";
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { c.b().Banco().Layout().LerRetorno400(outro); }),
            "r.retnão é um arquivo de retorno do Banestes");
}

TEST(Banestes, ChaveASBACEAgrupadaEModalidade) {
  TRUViBoleto b;
  b.Banco().SetTipoCobranca(cobBanestes);
  b.Cedente().SetConta("00000123456");
  TRUViTitulo& t = b.CriarTituloNaLista();
  t.SetNossoNumero("1");
  t.SetVencimento(Dia(1, 12, 2026));
  t.SetValorDocumento(rtl::Currency(55));
  b.Banco().MontarCodigoBarras(t);
  auto& banestes = dynamic_cast<TRUViBancoASBACE&>(b.Banco().Layout());
  EXPECT_EQ(banestes.ASBACE(), "0000 0001 0000 0123 4564 0217 7");
  b.Cedente().Modalidade = "2";
  EXPECT_EQ(banestes.CalcularCampoASBACE(t).substr(0, 23), "00000001000001234562021");
}

// --- Banese ------------------------------------------------------------------------------------

TEST(Banese240, NumeroDoTituloNoLoteTrailersEMovimentos) {
  TCenario c = Banese(c240);
  c.b().Homologacao = true;
  c.Titulo(0).SetNossoNumero("004567");
  c.Titulo(0).DataDesconto = 0;  // a discount without date
  qvtest::TTempDir dir;
  const auto l = Linhas(Remessa(c, dir));
  EXPECT_EQ(Col(l, 1, 192, 211), "       REMESSA-TESTE");
  EXPECT_EQ(Col(l, 3, 38, 57), "00000000000000004567");
  EXPECT_EQ(Col(l, 3, 142, 150), "100000000");
  // A second file of the same object numbers its titles from 1 again.
  const auto segunda = Linhas(Remessa(c, dir));
  EXPECT_EQ(Col(segunda, 6, 9, 13), "00002");
  EXPECT_EQ(Col(segunda, 9, 18, 29), "000008000002");
  EXPECT_EQ(Col(segunda, 10, 24, 29), "000010");

  // Only an entry has a code; the digits the segment leaves out must be zeros.
  c.Titulo(1).OcorrenciaOriginal.Tipo = toRemessaBaixar;
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }),
            "Remessa do título NF1002 (nosso número 000000002): a ocorrência " +
                std::to_string(static_cast<int>(toRemessaBaixar)) +
                " não tem código de movimento no Banese e não é uma entrada de título");
  c.Titulo(1).OcorrenciaOriginal.Tipo = toRemessaRegistrar;
  c.Titulo(1).SetNossoNumero("100000000");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }),
            "Remessa CNAB 240 do Banese, título NF1002 (nosso número 100000000): o nosso número não cabe nos 7 "
            "dígitos do segmento P");
  c.Titulo(1).SetNossoNumero("2");
  c.Titulo(0).DiasDeProtesto = 120;
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }),
            "Remessa do título NF1001 (nosso número 000004567): 120 dias de DiasDeProtesto não cabem nos 2 dígitos "
            "do campo");
}

TEST(Banese400, MovimentoNossoNumeroDeOitoDigitosEProtesto) {
  TCenario c = Banese(c400);
  c.Titulo(1).OcorrenciaOriginal.Tipo = toRemessaBaixar;
  qvtest::TTempDir dir;
  EXPECT_EQ(Col(Linhas(Remessa(c, dir)), 3, 109, 110), "02");
  c.Titulo(1).OcorrenciaOriginal.Tipo = toRemessaAlterarSeuNumero;
  EXPECT_ANY_THROW(Remessa(c, dir));
  c.Titulo(1).OcorrenciaOriginal.Tipo = toRemessaRegistrar;
  c.Titulo(1).SetNossoNumero("123456789");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }), "Nosso número do Banese com mais de 8 dígitos: 123456789");
  c.Titulo(1).SetNossoNumero("2");
  c.Titulo(0).DataProtesto = rtl::IncDay(c.Titulo(0).Vencimento(), 120);
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }),
            "Remessa do título NF1001 (nosso número 000000001): 120 dias de DiasDeProtesto não cabem nos 2 dígitos "
            "do campo");
  c.b().Cedente().SetConta("123456789");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { c.b().Banco().MontarCodigoBarras(c.Titulo(1)); }),
            "Conta do Banese com mais de 8 dígitos: 123456789");
}

TEST(Banese, TabelasPorLayoutECanaisDeLiquidacao) {
  TCenario c = Banese(c240);
  TRUViBanco& banco = c.b().Banco();
  EXPECT_EQ(banco.CodOcorrenciaToTipo(33), toRetornoAcertoDadosRateioCredito);
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoOcorrenciasDoSacado), "29-Ocorrência do Sacado");
  c.b().LayoutRemessa = c400;
  EXPECT_EQ(banco.CodOcorrenciaToTipo(33), toRetornoOutrasOcorrencias);
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoOcorrenciasDoSacado), "");
  EXPECT_EQ(banco.TipoOcorrenciaToCod(toRetornoOcorrenciasDoSacado), "02");
  auto& banese = dynamic_cast<TRUViBancoBanese&>(banco.Layout());
  EXPECT_EQ(banese.CodigoLiquidacao_Descricao(6), "Internet Banking");
  EXPECT_EQ(banese.CodigoLiquidacao_Descricao(9), "");
  EXPECT_EQ(banese.CodigoLiquidacao_Descricao(4), "Compensação Eletrônica");
  // An empty account digit leaves the key a digit short.
  c.b().Cedente().ContaDigito.clear();
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { banco.MontarCodigoBarras(c.Titulo(0)); }),
            "Chave ASBACE do Banese com 22 caracteres antes dos dígitos, e não 23: \"0500012345000000010047\"");
}

TEST(Banese240, RetornoDeOutroBancoOuCedente) {
  TCenario c = Banese(c240);
  const std::vector<std::string> linhas = Linhas(qvtest::ReadFile(ArquivoRetorno(kFixtures[15], ".ret")));
  qvtest::TTempDir dir;
  c.b().Cedente().CodigoCedente = "123457";
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { LerRetorno(c, dir, linhas); }),
            "Agencia: 00005 \\ Conta: 123456 do arquivo não correspondem aos dados do Cedente!");
  c.b().LeCedenteRetorno = true;
  LerRetorno(c, dir, linhas);
  EXPECT_EQ(c.b().Cedente().CodigoCedente, "123456");
  EXPECT_EQ(c.b().Cedente().AgenciaDigito, "0");
  std::vector<std::string> outro = linhas;
  outro[0].replace(0, 3, "104");
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { c.b().Banco().Layout().LerRetorno240(TLinhasRetorno(JuntarLinhas(outro))); }),
            c.b().NomeArqRetorno + "não é um arquivo de retorno do Banese");
}

// --- BRB ---------------------------------------------------------------------------------------

TEST(BRB400, ModalidadeNossoNumeroConvenioEOcorrencias) {
  qvtest::TTempDir dir;
  TCenario c = BRB(c400);
  c.b().Cedente().Modalidade = "3";
  c.b().Cedente().Convenio = " ";
  auto l = Linhas(Remessa(c, dir));
  EXPECT_EQ(Col(l, 2, 136, 136), "3");
  EXPECT_EQ(Col(l, 2, 154, 157), "0050");
  EXPECT_EQ(Col(l, 2, 210, 221), std::string(12, '0'));

  c.b().Cedente().Modalidade = " ";
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { Remessa(c, dir); }), "Campo Modalidade não informado, impossivel continuar.");
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { c.b().Banco().MontarCodigoBarras(c.Titulo(0)); }),
            "Campo Modalidade não informado, impossivel continuar.");
  c.b().Cedente().Modalidade = "2";
  c.Titulo(1).SetNossoNumero("1234567");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }), "Nosso número do BRB com mais de 6 dígitos: 1234567");
  c.Titulo(1).SetNossoNumero("13");
  c.Titulo(0).DataProtesto = rtl::IncDay(c.Titulo(0).Vencimento(), 120);
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }),
            "Remessa do título NF1001 (nosso número 000000000012): 120 dias de DiasDeProtesto não cabem nos 2 dígitos "
            "do campo");
  c.Titulo(0).DataProtesto = 0;
  c.Titulo(1).OcorrenciaOriginal.Tipo = toRemessaBaixar;
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }),
            "Remessa do título NF1002 (nosso número 000000000013): a ocorrência " +
                std::to_string(static_cast<int>(toRemessaBaixar)) +
                " não tem código de movimento no BRB e não é uma entrada de título");
  c.Titulo(1).OcorrenciaOriginal.Tipo = toRemessaRegistrar;
  // Interest and fine at the due date without protest: the limit takes no place.
  l = Linhas(Remessa(c, dir));
  EXPECT_EQ(Col(l, 2, 276, 283), "01000300");
  EXPECT_EQ(c.Titulo(0).Instrucao1, "01");

  TRUViBanco& banco = c.b().Banco();
  EXPECT_EQ(banco.CodOcorrenciaToTipo(0), toRetornoBaixadoPorDevolucao);
  EXPECT_EQ(banco.CodOcorrenciaToTipo(5), toRetornoLiquidadoSemRegistro);
  EXPECT_EQ(banco.CodOcorrenciaToTipo(9), toRetornoLiquidado);
  EXPECT_EQ(banco.CodOcorrenciaToTipo(3), toRetornoOutrasOcorrencias);
  const TLinhasRetorno outro("02REMESSA" + std::string(391, ' '));
  c.b().NomeArqRetorno = "r.ret";
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { c.b().Banco().Layout().LerRetorno400(outro); }),
            "r.retnão é um arquivo de retorno do BRB");
}

// --- Banco Mercantil ---------------------------------------------------------------------------

TEST(Mercantil400, CampoLivreModalidadeEMovimentos) {
  TCenario c = Mercantil(c400);
  TRUViBanco& banco = c.b().Banco();
  TRUViTitulo& t = c.Titulo(1);
  EXPECT_EQ(banco.MontarCodigoBarras(t).substr(19), "1234220100000251234567892");
  EXPECT_EQ(banco.MontarCodigoBarras(c.Titulo(0)).substr(43), "0");  // with a discount
  for (const char* modalidade : {"1", "123"}) {
    c.b().Cedente().Modalidade = modalidade;
    EXPECT_EQ(banco.MontarCampoNossoNumero(t), "22010000025") << modalidade;
  }
  c.b().Cedente().Modalidade = "31";
  EXPECT_EQ(banco.MontarCampoNossoNumero(t).substr(0, 10), "3101000002");

  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoTituloEmSer), "00-");
  EXPECT_EQ(banco.CodOcorrenciaToTipo(7), toTipoOcorrenciaNenhum);
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(8), toRemessaRegistrar);
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(90), toRemessaOutrasAlteracoes);
  EXPECT_EQ(banco.TipoOcorrenciaToCodRemessa(toRemessaAlterarNumeroControle), "08");

  c.b().Cedente().Modalidade.clear();
  t.OcorrenciaOriginal.Tipo = toRemessaAlterarSeuNumero;
  qvtest::TTempDir dir;
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }),
            "Remessa do título NF1002 (nosso número 000002): a ocorrência " +
                std::to_string(static_cast<int>(toRemessaAlterarSeuNumero)) +
                " não tem código de movimento no Banco Mercantil e não é uma entrada de título");
}

// --- Engines ---------------------------------------------------------------------------------

TEST(MotorRetorno, EscolheOLeiautePelaPrimeiraLinha) {
  TCenario c = Caixa(c400);
  TRUViBoleto& b = c.b();
  qvtest::TTempDir dir;
  const auto recusa = [&](const std::string& conteudo) {
    qvtest::WriteFile(dir.File("r.ret"), conteudo);
    b.NomeArqRetorno = dir.File("r.ret");
    return Mensagem<ERUViBoleto>([&] { b.LerRetorno(); });
  };
  const std::string nome = dir.File("r.ret");
  EXPECT_EQ(recusa(std::string(240, '0') + "\r\n"),
            nome + "\r\nNão é um arquivo de Retorno de cobrança com layout CNAB240 válido.");
  EXPECT_EQ(recusa(std::string(400, '0') + "\r\n"),
            nome + "\r\nNão é um arquivo de Retorno de cobrança com layout CNAB400 válido.");
  EXPECT_EQ(recusa(std::string(399, '0') + "\r\n"),
            nome + "\r\nNão é um arquivo de Retorno de cobrança CNAB240 ou CNAB400. Tamanho da linha inesperado.");
  EXPECT_EQ(recusa(""), "O Arquivo de Retorno (" + nome + ")\r\nestá vazio.\r\n Não há dados para processar");
  b.NomeArqRetorno = "nao-existe.ret";
  b.DirArqRetorno = dir.Path();
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { b.LerRetorno(); }), "Arquivo não encontrado:\r\n" + dir.File("nao-existe.ret"));
  b.NomeArqRetorno.clear();
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { b.LerRetorno(); }), "NomeArqRetorno deve ser informado.");
}

// A line with text past the record's width is refused by its number, nothing read.
TEST(MotorRetorno, LinhaMaisLongaQueORegistroRecusada) {
  const TFixtureCnab& f = kFixtures[1];  // Caixa's CNAB 400 return
  std::vector<std::string> linhas = Linhas(qvtest::ReadFile(ArquivoRetorno(f, ".ret")));
  linhas.at(2) += "  X";
  TCenario c = f.Montar(f.Layout);
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("r.ret");
  std::string bytes;
  for (const std::string& l : linhas) bytes += l + "\r\n";
  qvtest::WriteFile(arquivo, bytes);
  c.b().NomeArqRetorno = arquivo;
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { c.b().LerRetorno(); }),
            arquivo + "\r\nA linha 3 do arquivo de retorno tem 403 caracteres e os registros CNAB 400 do Caixa "
                      "Economica Federal têm 400: o que passa deles não está em branco.");
  EXPECT_EQ(c.b().ListadeBoletos().Count(), 0);
}

// Bradesco's 237 selects the Cresol SC/RS layout, the Bradesco layout built here: its file is
// read with the issuer taken from it by a component set to another bank.
TEST(MotorRetorno, Bradesco237LidoPeloLeiauteCresolSCRS) {
  const TFixtureCnab& f = kFixtures[10];
  ASSERT_EQ(std::string(f.Nome), "cresolscrs400");
  TCenario c = Caixa(c240);
  c.b().LeCedenteRetorno = true;
  c.b().NomeArqRetorno = ArquivoRetorno(f, ".ret");
  c.b().LerRetorno();
  EXPECT_EQ(c.b().Banco().TipoCobranca(), cobBancoCresolSCRS);
  EXPECT_EQ(c.b().LayoutRemessa, c400);
  rtl::TMemIniFile ini(ArquivoRetorno(f, ".ini"));
  ConferirTitulos(c.b(), ini);
}

TEST(MotorRetorno, OutroBancoRecusadoSalvoComLeCedenteRetorno) {
  TCenario c = Caixa(c240);
  TRUViBoleto& b = c.b();
  b.NomeArqRetorno = ArquivoRetorno(kFixtures[4], ".ret");  // Banrisul's CNAB 240 return
  b.ListadeBoletos()[0];
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { b.LerRetorno(); }), "Arquivo de retorno de banco diferente do Cedente");
  b.LeCedenteRetorno = true;
  b.LerRetorno();
  EXPECT_EQ(b.Banco().TipoCobranca(), cobBanrisul);
  EXPECT_GT(b.ListadeBoletos().Count(), 0);
  EXPECT_EQ(b.LayoutRemessa, c240);
}

TEST(MotorRemessa, RecusasAntesDeEscrever) {
  TCenario c = Santander(c240);
  TRUViBoleto& b = c.b();
  qvtest::TTempDir dir;
  b.DirArqRemessa = dir.Path();
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { b.GerarRemessa(1); }), "NomeArqRemessa deve ser informado.");
  b.NomeArqRemessa = "r.rem";
  b.Cedente().ContaDigito.clear();
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { b.GerarRemessa(1); }), "Dígito da conta não informado");
  b.Cedente().ContaDigito = "5";
  b.ListadeBoletos().Clear();
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { b.GerarRemessa(1); }), "Lista de Boletos está vazia");
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  // A folder that does not exist yet is made.
  TCenario d = Caixa(c400);
  d.b().DirArqRemessa = dir.File("novo/remessas");
  d.b().NomeArqRemessa = "c.rem";
  EXPECT_EQ(d.b().GerarRemessa(1), dir.File("novo/remessas") + "/c.rem");
}

TEST(MotorRemessa, AcentosRemovidosOuWindows1252) {
  TCenario c = Caixa(c400);
  qvtest::TTempDir dir;
  std::string bytes = Remessa(c, dir);
  // Upper-casing leaves accented letters as they are: "JOSé" in Windows-1252.
  EXPECT_NE(bytes.find("JOS\xE9 DA SILVA ARA\xFAJO"), std::string::npos);
  c.b().RemoveAcentosArqRemessa = true;
  bytes = Remessa(c, dir);
  // Accents go after upper-casing: the letters that carried them stay lower case.
  EXPECT_NE(bytes.find("JOSe DA SILVA ARAuJO"), std::string::npos);
  for (const char ch : bytes) EXPECT_LT(static_cast<unsigned char>(ch), 0x80);
}

// --- Outside judges --------------------------------------------------------------------------

std::pair<int, std::string> Executar(const std::string& comando) {
  FILE* p = popen(comando.c_str(), "r");
  if (!p) return {-1, ""};
  std::string saida;
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) saida.append(buf.data(), n);
  return {pclose(p), saida};
}

std::string ModulosNode() { return std::string(QV_NPM_DIR) + "/node_modules"; }

// "<line>.<field>" -> value, as the judge read the file.
std::map<std::string, std::string> Julgar(const std::string& arquivo, const char* cnab, const char* banco) {
  const std::string comando = "NODE_PATH='" + ModulosNode() + "' node '" +
                              qvtest::FixturePath("boleto/cnab/juiz_cnab.cjs") + "' '" + arquivo + "' " + cnab + " " +
                              banco + " 2>&1";
  const auto [status, saida] = Executar(comando);
  EXPECT_EQ(status, 0) << comando << "\n" << saida;
  std::map<std::string, std::string> r;
  for (const std::string& l : rtl::SplitString(saida, "\n")) {
    const auto p = l.find('=');
    if (p != std::string::npos) r[l.substr(0, p)] = l.substr(p + 1);
  }
  return r;
}

struct TJulgamento {
  const char* Nome;
  int Fixture;        // index in kFixtures
  const char* Cnab;
  // Per title: the detail line (1-based) and what the judge must read there.
  struct TTitulo {
    int Linha;
    std::map<std::string, std::string> Campos;
  };
  std::vector<TTitulo> Titulos;
};

void PrintTo(const TJulgamento& j, std::ostream* os) { *os << j.Nome; }

// The row of kFixtures named `nome`, so that rows added to it move no judgement.
int IndiceFixture(std::string_view nome) {
  for (std::size_t i = 0; i < std::size(kFixtures); ++i)
    if (nome == kFixtures[i].Nome) return static_cast<int>(i);
  throw std::out_of_range(std::string(nome));
}

// Expected values come from the scenario's inputs, written as each bank's manual asks.
const TJulgamento kJulgamentos[] = {
    {"caixa240", 0, "240",
     {{3, {{"codigo_banco", "104"}, {"agencia", "01234"}, {"nosso_numero", "000000000000123"},
           {"vencimento", "20062024"}, {"valor_titulo", "000000000015000"}, {"numero_sequencial_lote", "00001"}}},
      {7, {{"codigo_banco", "104"}, {"agencia", "01234"}, {"nosso_numero", "000000000000124"},
           {"vencimento", "30062024"}, {"valor_titulo", "000000000008990"}, {"numero_sequencial_lote", "00005"}}}}},
    {"caixa400", 1, "400",
     {{2, {{"codigo_banco", "104"}, {"agencia", "1234"}, {"nosso_numero", "000000000000123"},
           {"vencimento", "200624"}, {"valor_titulo", "0000000015000"}, {"numero_sequencial", "000002"}}},
      {5, {{"codigo_banco", "104"}, {"agencia", "1234"}, {"nosso_numero", "000000000000124"},
           {"vencimento", "300624"}, {"valor_titulo", "0000000008990"}, {"numero_sequencial", "000005"}}}}},
    {"santander240", 2, "240",
     {{3, {{"codigo_banco", "033"}, {"agencia", "3456"}, {"nosso_numero", "0000000987654"},
           {"vencimento", "20062024"}, {"valor_titulo", "000000000015000"}, {"numero_sequencial_lote", "00001"}}},
      {8, {{"codigo_banco", "033"}, {"agencia", "3456"}, {"nosso_numero", "0000000987662"},
           {"vencimento", "30062024"}, {"valor_titulo", "000000000008990"}, {"numero_sequencial_lote", "00006"}}}}},
    {"santander400", 3, "400",
     {{2, {{"codigo_banco", "033"}, {"agencia_cobradora", "34561"}, {"nosso_numero", "00987654"},
           {"vencimento", "200624"}, {"valor_titulo", "0000000015000"}, {"numero_sequencial", "000002"}}},
      {6, {{"codigo_banco", "033"}, {"agencia_cobradora", "34561"}, {"nosso_numero", "00987662"},
           {"vencimento", "300624"}, {"valor_titulo", "0000000008990"}, {"numero_sequencial", "000006"}}}}},
    {"banrisul240", 4, "240",
     {{3, {{"codigo_banco", "041"}, {"agencia", "00010"}, {"nosso_numero", "0000000183"},
           {"vencimento", "20062024"}, {"valor_titulo", "000000000015000"}, {"numero_sequencial_lote", "00001"}}},
      {8, {{"codigo_banco", "041"}, {"agencia", "00010"}, {"nosso_numero", "0000000264"},
           {"vencimento", "30062024"}, {"valor_titulo", "000000000005025"}, {"numero_sequencial_lote", "00006"}}}}},
    {"banrisul400", 5, "400",
     {{2, {{"codigo_banco", "041"}, {"codigo_convenio", "0000100012345"}, {"nosso_numero", "0000000183"},
           {"vencimento", "200624"}, {"valor_titulo", "0000000015000"}, {"numero_sequencial", "000002"}}},
      {3, {{"codigo_banco", "041"}, {"codigo_convenio", "0000100012345"}, {"nosso_numero", "0000000264"},
           {"vencimento", "300624"}, {"valor_titulo", "0000000005025"}, {"numero_sequencial", "000003"}}}}},
    // Sicoob's own number field holds the number with its digit, the instalment, the modality
    // and the form "4".
    {"sicoob240", 8, "240",
     {{1, {{"codigo_banco", "756"}, {"agencia", "03069"}, {"versao_layout_arquivo", "081"},
           {"numero_sequencial_arquivo", "000007"}}},
      {3, {{"codigo_banco", "756"}, {"agencia", "03069"}, {"nosso_numero", "000000001001014     "},
           {"vencimento", "20062024"}, {"valor_titulo", "000000000015000"}, {"numero_sequencial_lote", "00001"}}},
      {7, {{"codigo_banco", "756"}, {"agencia", "03069"}, {"nosso_numero", "000000002701014     "},
           {"vencimento", "30062024"}, {"valor_titulo", "000000000005025"}, {"numero_sequencial_lote", "00005"}}},
      {11, {{"qtde_registro_lote", "000010"}, {"qtde_titulo_cobranca_simples", "000002"},
            {"valor_total_titulo_simples", "00000000000020025"}}},
      {12, {{"qtde_lotes", "000001"}, {"qtde_registros", "000012"}}}}},
    {"sicoob400", 9, "400",
     {{2, {{"codigo_banco", "756"}, {"agencia", "3069"}, {"conta", "00123456"}, {"nosso_numero", "000000000010"},
           {"vencimento", "200624"}, {"valor_titulo", "0000000015000"}, {"juros_um_dia", "015000"},
           {"multa", "020000"}, {"numero_sequencial", "000002"}}},
      {3, {{"codigo_banco", "756"}, {"nosso_numero", "000000000027"}, {"especie", "RC"},
           {"vencimento", "300624"}, {"valor_titulo", "0000000005025"}, {"numero_sequencial", "000003"}}}}},
    {"cresolscrs400", 10, "400",
     {{1, {{"codigo_banco", "237"}, {"codigo_cedente", "00000000000004567890"}, {"sequencial_remessa", "0000007"}}},
      {2, {{"numero_carteira", "009"}, {"agencia", "01234"}, {"conta", "1234567"}, {"nosso_numero", "00000000001"},
           {"digito_nosso_numero", "1"}, {"multa", "2"}, {"valor_multa", "0200"}, {"vencimento", "200624"},
           {"valor_titulo", "0000000025000"}, {"numero_sequencial", "000002"}}},
      {4, {{"nosso_numero", "00000000002"}, {"digito_nosso_numero", "P"}, {"vencimento", "300624"},
           {"valor_titulo", "0000000008990"}, {"numero_sequencial", "000004"}}},
      {5, {{"numero_sequencial", "000005"}}}}},
    // The base's FEBRABAN headers and trailers under Cresol's code; the generic segment P reads
    // the own number from column 47, the last 11 of Cresol's 12 (number and digit).
    {"cresol240", 11, "240",
     {{1, {{"codigo_banco", "133"}, {"lote_servico", "0000"}, {"codigo_inscricao", "2"},
           {"numero_inscricao", "11222333000181"}, {"agencia", "01234"}, {"codigo_cedente", "000001234567"},
           {"nome_banco", "CRESOL CONFEDERAÇÃO           "}, {"data_geracao", "12062024"},
           {"numero_sequencial_arquivo", "000007"}, {"versao_layout_arquivo", "084"}}},
      {2, {{"codigo_banco", "133"}, {"lote_servico", "0001"}, {"versao_layout_lote", "042"},
           {"numero_inscricao", "011222333000181"}, {"agencia", "01234"}, {"numero_sequencial_arquivo", "00000007"},
           {"data_geracao", "12062024"}}},
      {3, {{"codigo_banco", "133"}, {"agencia", "01234"}, {"nosso_numero", "00000000011"}, {"vencimento", "20062024"},
           {"valor_titulo", "000000000025000"}, {"numero_sequencial_lote", "00001"}}},
      {6, {{"codigo_banco", "133"}, {"nosso_numero", "0000000002P"}, {"vencimento", "30062024"},
           {"valor_titulo", "000000000008990"}, {"numero_sequencial_lote", "00004"}}},
      {8, {{"codigo_banco", "133"}, {"lote_servico", "0001"}, {"qtde_registro_lote", "000007"}}},
      {9, {{"lote_servico", "9999"}, {"qtde_lotes", "000001"}, {"qtde_registros", "000009"}}}}},
    {"cresol400", 12, "400",
     {{1, {{"codigo_banco", "133"}, {"nome_banco", "CRESOL         "}}},
      {2, {{"numero_carteira", "009"}, {"agencia", "01234"}, {"nosso_numero", "00000000001"},
           {"digito_nosso_numero", "1"}, {"valor_titulo", "0000000025000"}, {"numero_sequencial", "000002"}}}}},
    // Banestes with the generic layouts: its batch trailer puts the caucionada and desconto
    // totals where the generic one has fields of its own, and its file trailer counts nothing.
    {"banestes240", 13, "240",
     {{1, {{"codigo_banco", "021"}, {"lote_servico", "0000"}, {"numero_inscricao", "11222333000181"},
           {"codigo_cedente", "000000123456"}, {"nome_banco", "BANESTES                      "},
           {"data_geracao", "12062024"}, {"numero_sequencial_arquivo", "000007"}, {"versao_layout_arquivo", "040"}}},
      {2, {{"codigo_banco", "021"}, {"lote_servico", "0001"}, {"versao_layout_lote", "040"},
           {"numero_inscricao", "011222333000181"}, {"numero_sequencial_arquivo", "00000007"}}},
      {3, {{"codigo_banco", "021"}, {"numero_sequencial_lote", "00001"}, {"codigo_ocorrencia", "01"},
           {"codigo_cedente", "000000123456"}, {"vencimento", "20062024"}, {"valor_titulo", "000000000015000"},
           {"especie", "02"}}},
      {11, {{"numero_sequencial_lote", "00009"}, {"codigo_ocorrencia", "02"}, {"vencimento", "30062024"},
            {"valor_titulo", "000000000001000"}}},
      {15, {{"lote_servico", "0001"}, {"qtde_registro_lote", "000014"}, {"qtde_titulo_cobranca_simples", "000001"},
            {"valor_total_titulo_simples", "00000000000015000"}}},
      {16, {{"lote_servico", "9999"}, {"qtde_lotes", "000000"}, {"qtde_registros", "000000"}}}}},
    // Banese with the generic layouts; its segment P carries the own number from its third
    // digit, so the generic 11 digits end in the title's number.
    {"banese240", 15, "240",
     {{1, {{"codigo_banco", "047"}, {"numero_inscricao", "11222333000181"}, {"agencia", "00005"},
           {"codigo_cedente", "000000012345"}, {"codigo_cedente_dv", "6"}, {"nome_banco", "BANESE                        "},
           {"numero_sequencial_arquivo", "000007"}, {"versao_layout_arquivo", "101"}}},
      {2, {{"codigo_banco", "047"}, {"versao_layout_lote", "060"}, {"agencia", "00005"}}},
      {3, {{"numero_sequencial_lote", "00001"}, {"agencia", "00005"}, {"codigo_cedente", "000000012345"},
           {"nosso_numero", "00000000001"}, {"vencimento", "20062024"}, {"valor_titulo", "000000000015000"},
           {"especie", "02"}}},
      {6, {{"numero_sequencial_lote", "00002"}, {"nosso_numero", "00000000002"}, {"vencimento", "30062024"},
           {"valor_titulo", "000000000008990"}}},
      {9, {{"qtde_registro_lote", "000008"}, {"qtde_titulo_cobranca_simples", "000002"},
           {"valor_total_titulo_simples", "00000000000023990"}}},
      {10, {{"lote_servico", "9999"}, {"qtde_lotes", "000001"}, {"qtde_registros", "000010"}}}}},
    {"credisis240", 19, "240",
     {{3, {{"codigo_banco", "097"}, {"numero_sequencial_lote", "00001"}, {"vencimento", "20062024"},
           {"valor_titulo", "000000000025000"}}},
      {6, {{"codigo_banco", "097"}, {"numero_sequencial_lote", "00004"}, {"vencimento", "30062024"},
           {"valor_titulo", "000000000008990"}}},
      {9, {{"qtde_registro_lote", "000008"}}},
      {10, {{"qtde_lotes", "000001"}, {"qtde_registros", "000010"}}}}},
    // A convênio of 7 digits: details of type 7 whose own number is the convênio and the number.
    {"credisis400", 20, "400",
     {{2, {{"numero_convenio", "1234567"}, {"agencia", "0001"}, {"conta", "00012345"},
           {"nosso_numero", "00001234567000123"}, {"numero_carteira", "18"}, {"vencimento", "200624"},
           {"valor_titulo", "0000000025000"}, {"desconto_ate", "150624"}, {"numero_sequencial", "000002"}}},
      {4, {{"nosso_numero", "00001234567000124"}, {"desconto_ate", "777777"}, {"numero_sequencial", "000004"}}}}},
    // A fined, messaged title (P, Q, R, S) and a plain one (P, Q).
    {"ailos240", 21, "240",
     {{1, {{"codigo_banco", "085"}, {"versao_layout_arquivo", "087"}, {"numero_sequencial_arquivo", "000007"}}},
      {2, {{"versao_layout_lote", "045"}}},
      {3, {{"numero_sequencial_lote", "00001"}, {"vencimento", "20062024"}, {"valor_titulo", "000000000025000"}}},
      {4, {{"numero_sequencial_lote", "00002"}}},
      {5, {{"numero_sequencial_lote", "00003"}, {"codigo_multa", "1"}, {"valor_multa", "000000000000500"}}},
      {7, {{"numero_sequencial_lote", "00005"}, {"vencimento", "30062024"}, {"valor_titulo", "000000000008990"}}},
      {9, {{"qtde_registro_lote", "000008"}, {"qtde_titulo_cobranca_simples", "000002"},
           {"valor_total_titulo_simples", "00000000000033990"}}},
      {10, {{"qtde_registros", "000010"}}}}},
    {"ailos400", 22, "400",
     {{2, {{"codigo_banco", "085"}, {"numero_convenio", "0123456"}, {"nosso_numero", "00060932000000003"},
           {"numero_carteira", "01"}, {"variacao_carteira", "001"}, {"prazo", "05"}, {"numero_sequencial", "000002"}}},
      {4, {{"nosso_numero", "00060932000000004"}, {"prazo", "  "}, {"numero_sequencial", "000004"}}}}},
    {"amazonia240", 23, "240",
     {{1, {{"codigo_banco", "003"}, {"versao_layout_arquivo", "090"}}},
      {2, {{"versao_layout_lote", "047"}}},
      {3, {{"numero_sequencial_lote", "00001"}, {"vencimento", "20062024"}, {"valor_titulo", "000000000025000"},
           {"codigo_protesto", "1"}, {"prazo_protesto", "10"}, {"codigo_baixa", "2"}, {"prazo_baixa", "000"}}},
      {6, {{"numero_sequencial_lote", "00004"}, {"codigo_protesto", "3"}, {"prazo_protesto", "00"},
           {"codigo_baixa", "1"}, {"prazo_baixa", "030"}}},
      {9, {{"qtde_registro_lote", "000008"}}},
      {10, {{"qtde_registros", "000010"}}}}},
    // ABC Brasil: the protest ten days after the due date; P, Q, R, S and Y for the title with an
    // NF-e, P, Q, R and S for the other, so 9 segments in the batch.
    {"abc240", IndiceFixture("abc240"), "240",
     {{1, {{"codigo_banco", "246"}, {"numero_inscricao", "11222333000181"}}},
      {3, {{"numero_sequencial_lote", "00001"}, {"codigo_segmento", "P"}, {"vencimento", "20062024"},
           {"valor_titulo", "000000000015000"}, {"codigo_protesto", "1"}, {"prazo_protesto", "10"}}},
      {4, {{"numero_sequencial_lote", "00002"}, {"codigo_segmento", "Q"}}},
      {12, {{"qtde_registro_lote", "000011"}}},
      {13, {{"qtde_registros", "000013"}}}}},
    // The SIGCB layout reads SICOB's own number with its digit, the fine of 2 % on 600.00 and the
    // protest days.
    {"caixasicob240", IndiceFixture("caixasicob240"), "240",
     {{1, {{"codigo_banco", "104"}, {"numero_inscricao", "11222333000181"}, {"agencia", "01234"},
           {"numero_sequencial_arquivo", "000007"}}},
      {3, {{"numero_sequencial_lote", "00001"}, {"nosso_numero", "    90000012349"}, {"vencimento", "20062024"},
           {"valor_titulo", "000000000060000"}, {"codigo_protesto", "1"}, {"prazo_protesto", "45"}}},
      {5, {{"numero_sequencial_lote", "00003"}, {"codigo_multa", "2"}, {"valor_multa", "000000000000200"}}},
      {6, {{"numero_sequencial_lote", "00004"}, {"vencimento", "30062024"}, {"valor_titulo", "000000000008990"}}},
      {9, {{"qtde_registro_lote", "000008"}}}}},
    {"caixasicob400", IndiceFixture("caixasicob400"), "400",
     {{1, {{"codigo_banco", "104"}, {"agencia", "1234"}, {"sequencial_remessas", "00007"}}},
      {2, {{"nosso_numero", "    90000012349"}, {"vencimento", "200624"}, {"valor_titulo", "0000000060000"},
           {"valor_desconto", "0000000000500"}, {"valor_multa", "0000001200"}, {"numero_sequencial", "000002"}}},
      {3, {{"vencimento", "300624"}, {"valor_titulo", "0000000008990"}, {"numero_sequencial", "000003"}}}}},
    // SICOOB's segment P reads Banco do Brasil's convênio and own number; its batch trailer the
    // count of the file's six lines.
    {"brasilsicoob240", IndiceFixture("brasilsicoob240"), "240",
     {{2, {{"numero_sequencial_lote", "00001"}, {"nosso_numero", "   44556677880000123"}, {"vencimento", "20062024"},
           {"valor_titulo", "000000000015000"}}},
      {4, {{"numero_sequencial_lote", "00003"}, {"nosso_numero", "   44556677880000124"}, {"vencimento", "30062024"},
           {"valor_titulo", "000000000008990"}}},
      {6, {{"qtde_registro_lote", "000006"}}}}},
    // Bradesco's detail reads the fields Safra keeps in Bradesco's places.
    {"safrabradesco400", IndiceFixture("safrabradesco400"), "400",
     {{2, {{"codigo_banco", "237"}, {"codigo_ocorrencia", "01"}, {"vencimento", "200624"},
           {"valor_titulo", "0000000015000"}, {"data_emissao", "100624"}, {"juros_um_dia", "0000000000050"},
           {"sacado_numero_inscricao", "00012345678909"}, {"numero_sequencial", "000002"}}},
      {3, {{"codigo_banco", "237"}, {"vencimento", "300624"}, {"valor_titulo", "0000000008990"},
           {"especie", "ME"}, {"numero_sequencial", "000003"}}}}},
    // The generic layout over UNICRED's segments, numbered without gaps; R only for the fined title.
    {"unicredrs240", IndiceFixture("unicredrs240"), "240",
     {{3, {{"numero_sequencial_lote", "00001"}, {"codigo_segmento", "P"}, {"agencia", "01234"},
           {"vencimento", "20062024"}, {"valor_titulo", "000000000015000"}, {"codigo_protesto", "1"},
           {"prazo_protesto", "10"}}},
      {5, {{"numero_sequencial_lote", "00003"}, {"codigo_segmento", "P"}, {"vencimento", "30062024"},
           {"valor_titulo", "000000000008990"}, {"codigo_protesto", "3"}}},
      {7, {{"numero_sequencial_lote", "00005"}, {"codigo_segmento", "R"}, {"codigo_multa", "2"},
           {"valor_multa", "000000000000250"}}},
      {8, {{"qtde_registro_lote", "000007"}}},
      {9, {{"qtde_lotes", "000001"}, {"qtde_registros", "000009"}}}}},
    {"unicredes240", IndiceFixture("unicredes240"), "240",
     {{1, {{"codigo_banco", "136"}, {"numero_inscricao", "11222333000181"}, {"agencia", "01234"},
           {"nome_banco", "UNICRED DO BRASIL             "}, {"numero_sequencial_arquivo", "000007"},
           {"versao_layout_arquivo", "085"}}},
      {2, {{"codigo_banco", "136"}, {"versao_layout_lote", "044"}, {"numero_inscricao", "011222333000181"}}},
      {3, {{"numero_sequencial_lote", "00001"}, {"vencimento", "20062024"}, {"valor_titulo", "000000000015000"},
           {"codigo_juros_mora", "1"}, {"valor_juros_mora", "000000000000050"}, {"codigo_protesto", "1"},
           {"prazo_protesto", "10"}}},
      {5, {{"numero_sequencial_lote", "00003"}, {"codigo_protesto", "0"}, {"prazo_protesto", "00"}}},
      {7, {{"numero_sequencial_lote", "00005"}, {"codigo_segmento", "R"}, {"valor_multa", "000000000000250"}}},
      {8, {{"qtde_registro_lote", "000007"}}},
      {9, {{"qtde_registros", "000009"}}}}},
    // Bradesco's detail reads Uniprime's carteira, own number and digit in Bradesco's places.
    {"uniprime400", IndiceFixture("uniprime400"), "400",
     {{2, {{"numero_carteira", "009"}, {"agencia", "01234"}, {"nosso_numero", "00000012345"},
           {"digito_nosso_numero", "8"}, {"vencimento", "200624"}, {"valor_titulo", "0000000015000"},
           {"multa", "2"}, {"valor_multa", "0250"}, {"instrucao1", "06"}, {"instrucao2", "03"},
           {"numero_sequencial", "000002"}}},
      {3, {{"nosso_numero", "00000020007"}, {"digito_nosso_numero", "P"}, {"vencimento", "300624"},
           {"valor_titulo", "0000000008990"}, {"numero_sequencial", "000003"}}}}},
    // Bic's own number and digit (064-070, "0000104") are columns 063-070 of Bradesco's detail,
    // which names them zeros, fine flag and fine value; due date, value and sequence are its own.
    {"bic400", IndiceFixture("bic400"), "400",
     {{2, {{"zeros02", "000"}, {"multa", "0"}, {"valor_multa", "0104"}, {"codigo_ocorrencia", "01"},
           {"vencimento", "200624"}, {"valor_titulo", "0000000015000"}, {"numero_sequencial", "000002"}}},
      {4, {{"valor_multa", "0112"}, {"vencimento", "300624"}, {"valor_titulo", "0000000008990"},
           {"numero_sequencial", "000004"}}}}},
    // Bradesco's detail reads the year, convênio and number of the own number and its digit; the
    // message record of the second title numbers the trailer 000005.
    {"bradescosicoob400", IndiceFixture("bradescosicoob400"), "400",
     {{2, {{"nosso_numero", "24012000345"}, {"digito_nosso_numero", "7"}, {"codigo_ocorrencia", "01"},
           {"vencimento", "200624"}, {"valor_titulo", "0000000015000"}, {"numero_sequencial", "000002"}}},
      {3, {{"nosso_numero", "24012000346"}, {"digito_nosso_numero", "5"}, {"vencimento", "300624"},
           {"valor_titulo", "0000000008990"}, {"numero_sequencial", "000003"}}}}},
    {"moneyplus400", IndiceFixture("moneyplus400"), "400",
     {{2, {{"numero_carteira", "009"}, {"agencia", "01234"}, {"conta", "0012345"}, {"conta_dv", "6"},
           {"nosso_numero", "00000000001"}, {"vencimento", "200624"}, {"valor_titulo", "0000000015000"},
           {"numero_sequencial", "000002"}}},
      {4, {{"multa", "2"}, {"valor_multa", "0250"}, {"nosso_numero", "00000000002"}, {"digito_nosso_numero", "P"},
           {"vencimento", "300624"}, {"valor_titulo", "0000000010000"}, {"numero_sequencial", "000004"}}}}},
    {"moneyplus240", IndiceFixture("moneyplus240"), "240",
     {{1, {{"codigo_banco", "274"}, {"agencia", "01234"}, {"versao_layout_arquivo", "084"}}},
      {3, {{"numero_sequencial_lote", "00001"}, {"vencimento", "20062024"}, {"valor_titulo", "000000000015000"},
           {"codigo_protesto", "1"}, {"prazo_protesto", "10"}}},
      {6, {{"numero_sequencial_lote", "00004"}, {"codigo_segmento", "P"}, {"valor_titulo", "000000000010000"}}},
      {8, {{"codigo_segmento", "R"}, {"codigo_multa", "2"}, {"valor_multa", "000000000000250"}}},
      {9, {{"qtde_registro_lote", "000008"}}},
      {10, {{"qtde_lotes", "000001"}, {"qtde_registros", "000010"}}}}},
    {"sulcredi240", IndiceFixture("sulcredi240"), "240",
     {{1, {{"codigo_banco", "322"}, {"agencia", "01234"}, {"versao_layout_arquivo", "103"}}},
      {3, {{"numero_sequencial_lote", "00001"}, {"vencimento", "20062024"}, {"valor_titulo", "000000000015000"},
           {"codigo_protesto", "1"}, {"prazo_protesto", "10"}}},
      {6, {{"numero_sequencial_lote", "00004"}, {"valor_titulo", "000000000008990"}, {"codigo_protesto", "3"}}},
      {8, {{"numero_sequencial_lote", "00006"}, {"codigo_multa", "2"}, {"valor_multa", "000000000000250"}}},
      {9, {{"qtde_registro_lote", "000008"}, {"qtde_titulo_cobranca_simples", "000002"}}},
      {10, {{"qtde_registros", "000010"}}}}},
    // Sofisa's titles under Santander keep the 033 layout's positions but the own number's.
    {"sofisasantander400", IndiceFixture("sofisasantander400"), "400",
     {{2, {{"codigo_inscricao", "02"}, {"numero_inscricao", "11222333000181"},
           {"codigo_transmissao", "06370101000012345678"}, {"numero_carteira", "4"}, {"codigo_ocorrencia", "01"},
           {"numero_documento", "NF1001    "}, {"vencimento", "200624"}, {"valor_titulo", "0000000015000"},
           {"codigo_banco", "033"}, {"agencia_cobradora", "00000"}, {"especie", "01"}, {"data_emissao", "100624"},
           {"numero_sequencial", "000002"}}},
      {4, {{"numero_carteira", "5"}, {"agencia_cobradora", "01015"}, {"especie", "05"}, {"vencimento", "300624"},
           {"valor_titulo", "0000000008990"}, {"numero_sequencial", "000004"}}}}},
    {"citibank240", IndiceFixture("citibank240"), "240",
     {{3, {{"codigo_banco", "745"}, {"lote_servico", "0001"}, {"numero_sequencial_lote", "00001"},
           {"codigo_ocorrencia", "01"}, {"vencimento", "20062024"}, {"valor_titulo", "000000000015000"},
           {"especie", "03"}, {"codigo_protesto", "1"}, {"prazo_protesto", "10"}}},
      {5, {{"numero_sequencial_lote", "00003"}, {"vencimento", "30062024"}, {"valor_titulo", "000000000008990"},
           {"especie", "99"}, {"codigo_protesto", "3"}, {"prazo_protesto", "00"}}},
      {7, {{"qtde_registro_lote", "000006"}, {"qtde_titulo_cobranca_simples", "000002"},
           {"valor_total_titulo_simples", "00000000000023990"}}},
      {8, {{"qtde_lotes", "000001"}, {"qtde_registros", "000008"}}}}},
    // Bradesco's detail reads Pine's correspondent fields: bank 237 and the own number in 74-86.
    {"pinebradesco400", IndiceFixture("pinebradesco400"), "400",
     {{2, {{"codigo_banco", "237"}, {"codigo_ocorrencia", "01"}, {"vencimento", "200624"},
           {"valor_titulo", "0000000015000"}, {"data_emissao", "100624"}, {"juros_um_dia", "0000000000050"},
           {"sacado_numero_inscricao", "00012345678909"}, {"numero_sequencial", "000002"}}},
      {5, {{"codigo_banco", "237"}, {"vencimento", "300624"}, {"valor_titulo", "0000000008990"},
           {"especie", "02"}, {"numero_sequencial", "000005"}}}}},
    // The generic layout over BTG's segments: P, Q, R and S of the fined title, then P and Q.
    {"btg240", IndiceFixture("btg240"), "240",
     {{1, {{"codigo_banco", "208"}, {"numero_inscricao", "11222333000181"}, {"agencia", "01234"},
           {"numero_sequencial_arquivo", "000007"}, {"versao_layout_arquivo", "103"}}},
      {3, {{"numero_sequencial_lote", "00001"}, {"codigo_segmento", "P"}, {"vencimento", "20062024"},
           {"valor_titulo", "000000000015000"}, {"codigo_protesto", "1"}, {"prazo_protesto", "10"}}},
      {5, {{"numero_sequencial_lote", "00003"}, {"codigo_segmento", "R"}, {"codigo_multa", "2"},
           {"valor_multa", "000000000000200"}}},
      {7, {{"numero_sequencial_lote", "00005"}, {"vencimento", "30062024"}, {"valor_titulo", "000000000008990"}}},
      {9, {{"qtde_registro_lote", "000008"}}},
      {10, {{"qtde_lotes", "000001"}, {"qtde_registros", "000010"}}}}},
};

class JuizCnab : public ::testing::TestWithParam<TJulgamento> {};

TEST_P(JuizCnab, ParsersNpmLeemBancoAgenciaNossoNumeroVencimentoValorESequencia) {
  namespace fs = std::filesystem;
  if (Executar("node --version > /dev/null 2>&1").first != 0 ||
      !fs::exists(ModulosNode() + "/@banco-br/nodejs-cnab") || !fs::exists(ModulosNode() + "/@banco-br/cnab_yaml"))
    GTEST_SKIP() << "node or @banco-br/nodejs-cnab and @banco-br/cnab_yaml missing under " << ModulosNode()
                 << ": run scripts/deps";
  const TJulgamento& j = GetParam();
  const TFixtureCnab& f = kFixtures[j.Fixture];
  TCenario c = f.Montar(f.Layout);
  qvtest::TTempDir dir;
  Remessa(c, dir);
  const auto r = Julgar(dir.File("remessa.rem"), j.Cnab, f.CodigoBanco);
  const int linhas = static_cast<int>(Linhas(qvtest::ReadFile(dir.File("remessa.rem"))).size());
  for (int i = 1; i <= linhas; ++i) EXPECT_EQ(r.at(std::to_string(i) + ".tamanho"), j.Cnab) << "linha " << i;
  for (const auto& t : j.Titulos)
    for (const auto& [campo, valor] : t.Campos) {
      const std::string chave = std::to_string(t.Linha) + "." + campo;
      ASSERT_TRUE(r.count(chave)) << chave;
      EXPECT_EQ(r.at(chave), valor) << chave;
    }
}

INSTANTIATE_TEST_SUITE_P(Bancos, JuizCnab, ::testing::ValuesIn(kJulgamentos),
                         [](const auto& i) { return std::string(i.param.Nome); });

// The npm layouts read the composed returns: each field they name must be what the reader put
// in the title of that line (T and U lines of CNAB 240, detail lines of CNAB 400), written as
// the file writes it. Cresol keeps the amount paid of segment U as what it received.
struct TCampoJulgado {
  char Registro;  // the segment at column 14 (CNAB 240) or the record type at column 1 (CNAB 400)
  const char* Campo;
  std::function<std::string(TRUViTitulo&)> Valor;
};

std::string Data8(rtl::TDateTime d) { return d == 0 ? std::string(8, '0') : rtl::FormatDateTime("ddmmyyyy", d); }
std::string Data6(rtl::TDateTime d) { return d == 0 ? std::string(6, '0') : rtl::FormatDateTime("ddmmyy", d); }
std::function<std::string(TRUViTitulo&)> Cents(rtl::Currency TRUViTitulo::*campo, int largura) {
  return [campo, largura](TRUViTitulo& t) { return rtl::IntToStrZero((t.*campo).Raw() / 100, largura); };
}
std::string Mora(TRUViTitulo& t, int largura) {
  return rtl::IntToStrZero(rtl::Currency(t.ValorMoraJuros).Raw() / 100, largura);
}

struct TJulgamentoRetorno {
  const char* Nome;
  int Fixture;
  const char* Cnab;
  std::vector<TCampoJulgado> Campos;
};

void PrintTo(const TJulgamentoRetorno& j, std::ostream* os) { *os << j.Nome; }

const std::vector<TCampoJulgado> kCamposTU = {
    {'T', "codigo_movimento", [](TRUViTitulo& t) { return t.OcorrenciaOriginal.CodigoBanco(); }},
    {'T', "data_vencimento", [](TRUViTitulo& t) { return Data8(t.Vencimento()); }},
    {'T', "valor_titulo", [](TRUViTitulo& t) { return rtl::IntToStrZero(t.ValorDocumento().Raw() / 100, 15); }},
    {'T', "uso_empresa", [](TRUViTitulo& t) { return rtl::PadRight(t.SeuNumero, 25); }},
    {'T', "numero_documento", [](TRUViTitulo& t) { return rtl::PadRight(rtl::Trim(t.NumeroDocumento), 15); }},
    {'T', "valor_tarifa", Cents(&TRUViTitulo::ValorDespesaCobranca, 15)},
    {'U', "valor_desconto", Cents(&TRUViTitulo::ValorDesconto, 15)},
    {'U', "valor_acrescimos", [](TRUViTitulo& t) { return Mora(t, 15); }},
    {'U', "data_ocorrencia", [](TRUViTitulo& t) { return Data8(t.DataOcorrencia); }},
    {'U', "data_credito", [](TRUViTitulo& t) { return Data8(t.DataCredito); }},
};

std::vector<TCampoJulgado> Com(std::vector<TCampoJulgado> campos, std::initializer_list<TCampoJulgado> mais) {
  campos.insert(campos.end(), mais);
  return campos;
}

// The fields but the one a layout keeps elsewhere.
std::vector<TCampoJulgado> Sem(std::vector<TCampoJulgado> campos, std::string_view campo) {
  std::erase_if(campos, [&](const TCampoJulgado& c) { return campo == c.Campo; });
  return campos;
}

const TJulgamentoRetorno kJulgamentosRetorno[] = {
    // ABC Brasil reads SeuNumero from columns 59-73 of segment T (numero_documento), not 106-130.
    {"abc240", IndiceFixture("abc240"), "240", Sem(kCamposTU, "uso_empresa")},
    {"sicoob240", 8, "240", Com(kCamposTU, {{'U', "valor_pago", Cents(&TRUViTitulo::ValorPago, 15)},
                                            {'U', "valor_liquido", Cents(&TRUViTitulo::ValorRecebido, 15)}})},
    {"cresol240", 11, "240", Com(kCamposTU, {{'U', "valor_pago", Cents(&TRUViTitulo::ValorRecebido, 15)}})},
    {"banestes240", 13, "240", Com(kCamposTU, {{'U', "valor_pago", Cents(&TRUViTitulo::ValorPago, 15)},
                                               {'U', "valor_liquido", Cents(&TRUViTitulo::ValorRecebido, 15)}})},
    {"banese240", 15, "240", Com(kCamposTU, {{'U', "valor_pago", Cents(&TRUViTitulo::ValorPago, 15)},
                                             {'U', "valor_liquido", Cents(&TRUViTitulo::ValorRecebido, 15)}})},
    // SICOB keeps the amount paid as what it received; SIGCB's document number is 11 wide.
    {"caixasicob240", IndiceFixture("caixasicob240"), "240",
     Com(Sem(kCamposTU, "numero_documento"), {{'U', "valor_pago", Cents(&TRUViTitulo::ValorRecebido, 15)}})},
    // Banco do Brasil via SICOOB has a segment T of its own, one column on; its U is FEBRABAN's.
    {"brasilsicoob240", IndiceFixture("brasilsicoob240"), "240",
     {{'U', "valor_desconto", Cents(&TRUViTitulo::ValorDesconto, 15)},
      {'U', "valor_acrescimos", [](TRUViTitulo& t) { return Mora(t, 15); }},
      {'U', "data_ocorrencia", [](TRUViTitulo& t) { return Data8(t.DataOcorrencia); }},
      {'U', "data_credito", [](TRUViTitulo& t) { return Data8(t.DataCredito); }},
      {'U', "valor_pago", Cents(&TRUViTitulo::ValorPago, 15)},
      {'U', "valor_liquido", Cents(&TRUViTitulo::ValorRecebido, 15)}}},
    {"unicredrs240", IndiceFixture("unicredrs240"), "240",
     Com(kCamposTU, {{'U', "valor_pago", Cents(&TRUViTitulo::ValorPago, 15)},
                     {'U', "valor_liquido", Cents(&TRUViTitulo::ValorRecebido, 15)}})},
    // UNICRED DO BRASIL's own reference is the document number at 59-73.
    {"unicredes240", IndiceFixture("unicredes240"), "240",
     Com(Sem(kCamposTU, "uso_empresa"), {{'U', "valor_pago", Cents(&TRUViTitulo::ValorPago, 15)},
                     {'U', "valor_liquido", Cents(&TRUViTitulo::ValorRecebido, 15)}})},
    {"sicoob400", 9, "400",
     {{'1', "comando_movimento", [](TRUViTitulo& t) { return t.OcorrenciaOriginal.CodigoBanco(); }},
      {'1', "numero_documento", [](TRUViTitulo& t) { return t.NumeroDocumento; }},
      {'1', "data_liquidacao", [](TRUViTitulo& t) { return Data6(t.DataOcorrencia); }},
      {'1', "vencimento", [](TRUViTitulo& t) { return Data6(t.Vencimento()); }},
      {'1', "valor_titulo", [](TRUViTitulo& t) { return rtl::IntToStrZero(t.ValorDocumento().Raw() / 100, 13); }},
      {'1', "valor_tarifa", Cents(&TRUViTitulo::ValorDespesaCobranca, 7)},
      {'1', "desconto_concedido", Cents(&TRUViTitulo::ValorDesconto, 13)},
      {'1', "valor_recebido", Cents(&TRUViTitulo::ValorRecebido, 13)},
      {'1', "juros_mora", [](TRUViTitulo& t) { return Mora(t, 13); }}}},
    {"safrabradesco400", IndiceFixture("safrabradesco400"), "400",
     {{'1', "codigo_de_ocorrencia", [](TRUViTitulo& t) { return t.OcorrenciaOriginal.CodigoBanco(); }},
      {'1', "uso_da_empresa", [](TRUViTitulo& t) { return rtl::PadRight(rtl::Trim(t.SeuNumero), 25); }},
      {'1', "numero_do_documento", [](TRUViTitulo& t) { return rtl::PadRight(rtl::Trim(t.NumeroDocumento), 10); }},
      {'1', "data_de_ocorrencia", [](TRUViTitulo& t) { return Data6(t.DataOcorrencia); }},
      {'1', "data_vencimento", [](TRUViTitulo& t) { return Data6(t.Vencimento()); }},
      {'1', "valor_do_titulo", [](TRUViTitulo& t) { return rtl::IntToStrZero(t.ValorDocumento().Raw() / 100, 13); }},
      {'1', "valor_tarifa", Cents(&TRUViTitulo::ValorDespesaCobranca, 13)},
      {'1', "valor_abatimento", Cents(&TRUViTitulo::ValorAbatimento, 13)},
      {'1', "valor_desconto", Cents(&TRUViTitulo::ValorDesconto, 13)},
      {'1', "valor_principal", Cents(&TRUViTitulo::ValorRecebido, 13)},
      {'1', "valor_mora_multa", [](TRUViTitulo& t) { return Mora(t, 13); }},
      {'1', "data_credito", [](TRUViTitulo& t) { return Data6(t.DataCredito); }}}},
    {"cresolscrs400", 10, "400",
     {{'1', "carteira", [](TRUViTitulo& t) { return "0" + t.Carteira(); }},
      {'1', "nosso_numero", [](TRUViTitulo& t) { return t.NossoNumero(); }},
      {'1', "valor_mora_multa", [](TRUViTitulo& t) { return Mora(t, 13); }},
      {'1', "valor_outras_despesas", Cents(&TRUViTitulo::ValorOutrasDespesas, 13)},
      {'1', "data_credito", [](TRUViTitulo& t) { return Data6(t.DataCredito); }},
      {'1', "motivo_ocorrencia",
       [](TRUViTitulo& t) { return t.OcorrenciaOriginal.CodigoBanco() == "19" ? t.MotivoRejeicaoComando[0] : " "; }}}},
};

class JuizRetorno : public ::testing::TestWithParam<TJulgamentoRetorno> {};

TEST_P(JuizRetorno, CamposDoLeitorNasPosicoesDosLayoutsNpm) {
  if (Executar("node --version > /dev/null 2>&1").first != 0 ||
      !std::filesystem::exists(ModulosNode() + "/@banco-br/cnab_yaml"))
    GTEST_SKIP() << "node or @banco-br/cnab_yaml missing under " << ModulosNode() << ": run scripts/deps";
  const TJulgamentoRetorno& j = GetParam();
  const TFixtureCnab& f = kFixtures[j.Fixture];
  TCenario c = f.Montar(f.Layout);
  const std::string arquivo = ArquivoRetorno(f, ".ret");
  c.b().NomeArqRetorno = arquivo;
  c.b().LerRetorno();
  const auto r = Julgar(arquivo, j.Cnab, f.CodigoBanco);
  const auto linhas = Linhas(qvtest::ReadFile(arquivo));
  const bool cnab240 = f.Layout == c240;
  int titulo = -1;
  for (std::size_t i = 1; i + 1 < linhas.size(); ++i) {
    const char registro = linhas[i][cnab240 ? 13 : 0];
    if (registro == (cnab240 ? 'T' : '1')) ++titulo;
    if (titulo < 0) continue;
    for (const TCampoJulgado& campo : j.Campos) {
      if (campo.Registro != registro) continue;
      const std::string chave = std::to_string(i + 1) + "." + campo.Campo;
      ASSERT_TRUE(r.count(chave)) << chave;
      EXPECT_EQ(r.at(chave), campo.Valor(c.Titulo(titulo))) << chave;
    }
  }
  EXPECT_EQ(titulo + 1, c.b().ListadeBoletos().Count());
}

INSTANTIATE_TEST_SUITE_P(Bancos, JuizRetorno, ::testing::ValuesIn(kJulgamentosRetorno),
                         [](const auto& i) { return std::string(i.param.Nome); });

// --- CrediSIS, Ailos and Banco da Amazônia -------------------------------------------------

const TFixtureCnab& FixturePorNome(const std::string& nome) {
  for (const std::span<const TFixtureCnab> lista : {std::span<const TFixtureCnab>(kFixtures), std::span<const TFixtureCnab>(kSoRetornos)})
    for (const TFixtureCnab& f : lista)
      if (nome == f.Nome) return f;
  throw std::out_of_range(nome);
}

template <class T>
T& LayoutDe(TCenario& c) {
  return dynamic_cast<T&>(c.b().Banco().Layout());
}

TEST(Credisis, DigitoCampoDoNossoNumeroENumeroDoDetalhe400) {
  TCenario c = Credisis(c400);
  auto& banco = LayoutDe<TRUViBancoCredisis>(c);
  TRUViTitulo& t = c.Titulo(0);
  c.b().Cedente().Convenio = "246810";
  for (const auto& [numero, digito] : {std::pair{"123", "6"}, {"0", "1"}, {"6", "0"}}) {
    t.SetNossoNumero(numero);
    EXPECT_EQ(banco.CalcularDigitoVerificador(t), digito) << numero;
  }
  t.SetNossoNumero("123");
  EXPECT_EQ(banco.MontarCampoNossoNumero(t), "09760001246810000123");
  c.b().Cedente().Convenio = "4321";
  EXPECT_EQ(banco.FormatarNossoNumero(t), "43210000123");
  c.b().Cedente().Convenio = "24681";
  EXPECT_EQ(banco.FormatarNossoNumero(t), "02468100123");
  // Five places for the number: a sixth significant digit is refused, not dropped.
  t.SetNossoNumero("123456");
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { banco.FormatarNossoNumero(t); }).find("não cabe nos 5 dígitos"),
            std::string::npos);
}

TEST(Credisis400, ProtestoQueNaoCabeEInstrucaoQueContradizOProtesto) {
  qvtest::TTempDir dir;
  TCenario c = Credisis(c400);
  c.Titulo(0).DataProtesto = c.Titulo(0).Vencimento() + 120;
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }),
            "DiasDeProtesto de 120 dias não cabe no campo \"Número de dias para protesto\" (posições 392-393, 2 dígitos)");
  TCenario c2 = Credisis(c400);
  c2.Titulo(0).Instrucao1 = "09";
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { Remessa(c2, dir); }),
            "Instrucao1 \"09\" do título NF1001 não é a instrução de protesto 05 que a data de protesto pede no campo "
            "\"Instrução codificada\" (posições 157-158)");
}

// Reading a return, or failing to, leaves the own-number size and so the barcodes as they were.
TEST(ConvenioRetorno400, TamanhoDoNossoNumeroECodigoDeBarrasComoAntes) {
  const struct {
    const char* Fixture;
    int Tamanho;
  } kCasos[] = {{"credisis400", 6}, {"ailos400", 17}, {"amazonia400", 16}, {"amazonia240", 16}};
  for (const auto& caso : kCasos) {
    SCOPED_TRACE(caso.Fixture);
    const TFixtureCnab& f = FixturePorNome(caso.Fixture);
    TCenario c = f.Montar(f.Layout);
    TRUViBoleto& b = c.b();
    TRUViTitulo& antes = c.Titulo(0);
    const std::string codigo = b.Banco().MontarCodigoBarras(antes);
    const std::string carteira = antes.Carteira(), numero = antes.NossoNumero();
    const rtl::TDateTime vencimento = antes.Vencimento();
    const rtl::Currency valor = antes.ValorDocumento();
    b.NomeArqRetorno = ArquivoRetorno(f, ".ret");
    b.LerRetorno();
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), caso.Tamanho);
    EXPECT_EQ(b.Banco().MontarCodigoBarras(NovoTitulo(b, 1, carteira, numero, vencimento, valor)), codigo);
    // Another bank's file fails inside the reader.
    b.NomeArqRetorno = ArquivoRetorno(FixturePorNome(caso.Fixture == std::string("ailos400") ? "credisis400" : "ailos400"), ".ret");
    EXPECT_THROW(b.LerRetorno(), rtl::Exception);
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), caso.Tamanho);
  }
}

TEST(Ailos, NossoNumeroDigitoEValoresQueNaoCabem) {
  TCenario c = Ailos(c240);
  auto& banco = LayoutDe<TRUViBancoAilos>(c);
  TRUViTitulo& t = c.Titulo(0);
  EXPECT_EQ(banco.FormatarNossoNumero(t), "00060932000000003");
  EXPECT_EQ(banco.CalcularDigitoVerificador(t), "1");
  t.SetNossoNumero("5");
  EXPECT_EQ(banco.CalcularDigitoVerificador(t), "6");
  t.SetNossoNumero("1234567890");
  EXPECT_THROW(banco.FormatarNossoNumero(t), ERUViBoleto);
  EXPECT_THROW(banco.MontarCodigoBarras(t), ERUViBoleto);
  t.SetNossoNumero("3");
  c.b().Cedente().Convenio = "7654321";
  EXPECT_THROW(banco.MontarCodigoBarras(t), ERUViBoleto);
  c.b().Cedente().SetConta("12345678");
  EXPECT_THROW(banco.FormatarNossoNumero(t), ERUViBoleto);
  c.b().Cedente().SetConta("");
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { t.SetNossoNumero("3"); }), "Banco Cecred requer que a Conta seja informada.");
}

TEST(Ailos240, SegundaRemessaRecomecaContagemEDiasQueNaoCabem) {
  qvtest::TTempDir dir;
  TCenario c = Ailos(c240);
  const std::string primeira = Remessa(c, dir);
  EXPECT_EQ(Remessa(c, dir), primeira);
  const auto l = Linhas(primeira);
  EXPECT_EQ(Col(l, 3, 9, 13), "00001");
  EXPECT_EQ(Col(l, 9, 30, 46), "00000000000033990");
  TCenario c2 = Ailos(c240);
  c2.Titulo(0).DiasDeProtesto = 120;
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { Remessa(c2, dir); }),
            "DiasDeProtesto de 120 dias não cabe no campo \"Número de dias para protesto\" (posições 222-223, 2 dígitos)");
}

TEST(Ailos400, CarteiraQueNaoTemDoisCaracteres) {
  qvtest::TTempDir dir;
  TCenario c = Ailos(c400);
  c.Titulo(0).SetCarteira("123");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }),
            "A carteira \"123\" do título NF1001 não tem os 2 caracteres do campo \"Carteira de cobrança\" (posições "
            "107-108)");
}

// No code stands for these: the record is refused, not written short.
TEST(ConvenioRemessa240, SemCodigoParaOBoletoPreEmitidoOuOutraInscricao) {
  qvtest::TTempDir dir;
  for (TCenario (*montar)(TRUViLayoutRemessa) : {Credisis, Ailos, Amazonia}) {
    TCenario c = montar(c240);
    SCOPED_TRACE(c.b().Banco().Nome());
    c.b().Cedente().ResponEmissao = tbBancoPreEmite;
    EXPECT_NE(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }).find("(posições 61-62) do segmento P"), std::string::npos);
  }
  for (TCenario (*montar)(TRUViLayoutRemessa) : {Credisis, Amazonia}) {
    TCenario c = montar(c240);
    c.b().Cedente().TipoInscricao = pOutras;
    EXPECT_NE(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }).find("(posição 18) dos headers"), std::string::npos);
  }
}

TEST(Amazonia, DigitoSobreOsOnzeDoNumeroESemConvenio) {
  TCenario c = Amazonia(c240);
  auto& banco = LayoutDe<TRUViBancoAmazonia>(c);
  TRUViTitulo& t = c.Titulo(0);
  for (const auto& [numero, digito] :
       {std::pair{"0000012345678901", "1"}, {"0000000000012345", "6"}, {"0000000000099999", "4"}}) {
    t.SetNossoNumero(numero);
    EXPECT_EQ(banco.CalcularDigitoVerificador(t), digito) << numero;
  }
  c.b().Cedente().Convenio = "123456";
  EXPECT_EQ(banco.CalcularTamMaximoNossoNumero("017"), 10);
  EXPECT_EQ(banco.CalcularTamMaximoNossoNumero("001"), 20);
  c.b().Cedente().Convenio = "";
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { t.SetNossoNumero("1"); }),
            "Banco da Amazonia requer que o número do convênio seja informado.");
}

TEST(Amazonia, NomeDoArquivoDoDiaSemCnab400ECamposQueNaoCabem) {
  qvtest::TTempDir dir;
  TCenario c = Amazonia(c240);
  TRUViBoleto& b = c.b();
  b.DirArqRemessa = dir.Path();
  const std::string base = dir.File("VAN_AMZ202406120000098765_CNAB240REM");
  EXPECT_EQ(b.GerarRemessa(1), base + ".001");
  EXPECT_EQ(b.GerarRemessa(2), base + ".002");
  for (int n = 3; n <= 999; ++n) qvtest::WriteFile(base + "." + rtl::IntToStrZero(n, 3), "");
  EXPECT_THROW(b.GerarRemessa(3), ERUViBoleto);

  b.LayoutRemessa = c400;
  b.NomeArqRemessa = "r.rem";
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { b.GerarRemessa(4); }), "CNAB 400 não implementado.");

  b.LayoutRemessa = c240;
  c.Titulo(1).DataBaixa = c.Titulo(1).Vencimento() + 1000;
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { b.GerarRemessa(5); }),
            "DataBaixa de 1000 dias não cabe no campo \"Número de dias para baixa/devolução\" (posições 225-227, 3 "
            "dígitos)");
  TCenario c2 = Amazonia(c240);
  c2.b().Cedente().Convenio = "123456";
  c2.Titulo(0).SetNossoNumero("12345678");
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { Remessa(c2, dir); }).find("não cabem nos 7 caracteres"), std::string::npos);
}

// --- Caixa SICOB ---------------------------------------------------------------------------

TEST(CaixaSicob, NossoNumeroComPrefixoETamanhoQueOCodigoDeBarrasComporta) {
  TCenario c = CaixaSicob(c240);
  TRUViBoleto& b = c.b();
  auto& caixa = LayoutDe<TRUViCaixaEconomicaSICOB>(c);
  TRUViTitulo& t = c.Titulo(0);
  const struct {
    const char* Carteira;
    TRUViTipoCarteira Tipo;
    const char* Convenio;
    const char* Nosso;
    int Tamanho;
    const char* Formatado;
    const char* Digito;
  } kCasos[] = {
      {"CR", tctSimples, "870123", "1234", 10, "9000001234", "9"},
      {"CS", tctSimples, "870123", "1234", 10, "0000001234", "3"},
      {"SR", tctSimples, "123456", "1234", 10, "8200001234", "8"},
      // 870 and SR: 15 digits only for the electronic portfolio, whose barcode holds them.
      {"SR", tctSimples, "870123", "1234", 10, "8200001234", "8"},
      {"SR", tctEletronica, "870123", "1234", 15, "800000000001234", "5"},
      {"sr", tctEletronica, "870123", "1234", 10, "9000001234", "9"},
  };
  for (const auto& k : kCasos) {
    SCOPED_TRACE(std::string(k.Carteira) + " " + k.Convenio);
    b.Cedente().TipoCarteira = k.Tipo;
    b.Cedente().Convenio = k.Convenio;
    t.SetCarteira(k.Carteira);
    EXPECT_EQ(caixa.CalcularTamMaximoNossoNumero(k.Carteira), k.Tamanho);
    t.SetNossoNumero(k.Nosso);
    EXPECT_EQ(caixa.FormatarNossoNumero(t), k.Formatado);
    EXPECT_EQ(caixa.CalcularDigitoVerificador(t), k.Digito);
    EXPECT_EQ(b.Banco().MontarCodigoBarras(t).size(), 44u);
  }
  // The 15-digit form: the issuer code's last 5 digits open the free field.
  b.Cedente().TipoCarteira = tctEletronica;
  t.SetCarteira("SR");
  t.SetNossoNumero("1234");
  EXPECT_EQ(b.Banco().MontarCodigoBarras(t).substr(19), "0123412348700000000001234");
  // A number whose digits do not fit after its prefix is refused, not cut.
  b.Cedente().TipoCarteira = tctSimples;
  t.SetCarteira("SR");
  t.SetNossoNumero("1234567890");
  EXPECT_THROW(caixa.FormatarNossoNumero(t), ERUViBoleto);
  // The issuer's digits are of its code's digits alone.
  EXPECT_EQ(caixa.CalcularDVCedente(t, true), "0");
  EXPECT_EQ(caixa.CalcularDVCedente(t, false), "3");
  EXPECT_EQ(caixa.CalcularDVAgenciaConta(true), "6");
  EXPECT_EQ(caixa.CalcularDVAgenciaConta(false), "0");
  b.LayoutRemessa = c240;
  EXPECT_EQ(b.Banco().TipoOcorrenciaToDescricao(toRetornoBaixado), "09-Baixa");
  b.LayoutRemessa = c400;
  EXPECT_EQ(b.Banco().TipoOcorrenciaToDescricao(toRetornoBaixado), "02-Baixa Confirmada");
}

TEST(CaixaSicob240, SeteLinhasPorTituloTrailersEProtesto) {
  qvtest::TTempDir dir;
  TCenario c = CaixaSicobTitulos(c240, 1);
  const std::vector<std::string> l = Linhas(Remessa(c, dir));
  ASSERT_EQ(l.size(), 7u);
  EXPECT_EQ(Col(l, 6, 18, 23), "000005");
  EXPECT_EQ(Col(l, 7, 24, 29), "000007");
  // Issuer's document on the right of its 14 columns in the file header, as the bank reads it.
  EXPECT_EQ(Col(l, 1, 19, 32), "11222333000181");
  EXPECT_EQ(Col(l, 3, 47, 57), "90000012349");
  EXPECT_EQ(Col(l, 3, 221, 223), "145");
  EXPECT_EQ(Col(l, 3, 118, 141), "121062024000000000000033");
  EXPECT_EQ(Col(l, 5, 66, 89), "221062024000000000000200");

  // A count that does not fit its field refuses the title rather than send its first digits.
  c.Titulo(0).DataProtesto = Dia(18, 10, 2024);
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }).find("120 dias de DataProtesto não cabem"), std::string::npos);
  c.Titulo(0).DataProtesto = 0;
  c.b().Cedente().ResponEmissao = tbBancoPreEmite;
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }).find("pré-impressa"), std::string::npos);
}

TEST(CaixaSicob400, MultaEmCentavosCarteiraSemNossoNumeroEInstrucao) {
  qvtest::TTempDir dir;
  TCenario c = CaixaSicob(c400);
  c.Titulo(1).SetCarteira("CS");
  const std::vector<std::string> l = Linhas(Remessa(c, dir));
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(Col(l, 2, 358, 367), "0000001200");
  EXPECT_EQ(Col(l, 2, 63, 73), "90000012349");
  EXPECT_EQ(Col(l, 2, 392, 393), "45");
  EXPECT_EQ(Col(l, 2, 157, 158), "00");
  EXPECT_EQ(Col(l, 3, 63, 73), "0000000000 ");
  EXPECT_EQ(Col(l, 3, 107, 108), "11");
  EXPECT_EQ(Col(l, 3, 157, 158), "07");
  EXPECT_EQ(c.Titulo(1).Instrucao1, "07");
  EXPECT_EQ(Col(l, 1, 27, 42), "1234870000012340");
  EXPECT_EQ(Col(l, 4, 395, 400), "000004");
}

// --- Banco do Brasil via SICOOB ------------------------------------------------------------

TEST(BrasilSicoob240, DoisTitulosSeisLinhasEspecieJurosEProtesto) {
  qvtest::TTempDir dir;
  TCenario c = BrasilSicoob(c240);
  auto& banco = LayoutDe<TRUViBancoBrasilSICOOB>(c);
  EXPECT_EQ(banco.MontarNossoNumeroConvenio(c.Titulo(0)), "44556677880000123");
  EXPECT_EQ(banco.CalcularDigitoVerificador(c.Titulo(0)), "3");
  const std::vector<std::string> l = Linhas(Remessa(c, dir));
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(Col(l, 6, 1, 40), "00000005         00000600000000000023990");
  EXPECT_EQ(Col(l, 1, 1, 3), "756");
  EXPECT_EQ(Col(l, 2, 9, 13), "00001");
  EXPECT_EQ(Col(l, 5, 9, 13), "00004");
  EXPECT_EQ(Col(l, 2, 59, 60), "02");
  EXPECT_EQ(c.Titulo(0).EspecieDoc, "02");
  EXPECT_EQ(Col(l, 4, 59, 60), "12");
  // A fine takes the interest fields whatever the interest is.
  EXPECT_EQ(Col(l, 2, 118, 133), "3000000000000200");
  EXPECT_EQ(Col(l, 4, 118, 133), "1000000000000000");
  EXPECT_EQ(Col(l, 2, 221, 223), "130");
  EXPECT_EQ(Col(l, 4, 221, 223), "000");
  // The payer's name on the right of its 40 columns.
  EXPECT_EQ(Col(l, 3, 34, 56), std::string(20, ' ') + "Jos");

  c.Titulo(0).DataProtesto = Dia(18, 10, 2024);
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }).find("120 dias de DataProtesto não cabem"), std::string::npos);
  c.Titulo(0).DataProtesto = 0;
  c.Titulo(1).EspecieDoc = "DMI";
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }).find("sem código de 2 caracteres"), std::string::npos);
}

TEST(BrasilSicoob240, RetornoLeOSegmentoUERestauraOTamanhoDoNossoNumero) {
  TCenario c = BrasilSicoob(c240);
  c.b().NomeArqRetorno = ArquivoRetorno(FixturePorNome("brasilsicoob240"), ".ret");
  c.b().LerRetorno();
  EXPECT_EQ(c.b().Banco().Layout().TamanhoMaximoNossoNum(), 7);
  EXPECT_EQ(c.b().Cedente().TipoInscricao, pJuridica);
  EXPECT_EQ(c.b().Banco().TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), "");
  EXPECT_EQ(c.b().Banco().TipoOcorrenciaToCod(toRetornoOutrasOcorrencias), "02");
}

// --- Safra via Bradesco --------------------------------------------------------------------

TEST(SafraBradesco400, SequenciaTrailerDoObjetoAbatimentoEProtesto) {
  qvtest::TTempDir dir;
  TCenario c = SafraBradesco(c400);
  const std::vector<std::string> l = Linhas(Remessa(c, dir));
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(Col(l, 4, 369, 400), "00000002000000000023990007000004");
  EXPECT_EQ(Col(l, 2, 216, 218), "500");
  EXPECT_EQ(Col(l, 2, 106, 110), "30101");
  EXPECT_EQ(Col(l, 2, 148, 149), "01");
  EXPECT_EQ(Col(l, 3, 148, 149), "ME");
  EXPECT_EQ(Col(l, 2, 327, 334), "90010150");

  // Fields that do not fit refuse the file, naming them, rather than send their first digits.
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { Remessa(c, dir, 1234); }).find("Número da remessa"), std::string::npos);
  c.Titulo(0).ValorAbatimento = rtl::Currency(10);
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }).find("Valor do abatimento"), std::string::npos);
  c.Titulo(0).ValorAbatimento = rtl::Currency(0);
  c.Titulo(0).CaracTitulo = tcCaucionada;
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }).find("simples ou vinculada"), std::string::npos);
  c.Titulo(0).CaracTitulo = tcSimples;
  c.Titulo(1).EspecieDoc = "DMI";
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }).find("sem código de 2 caracteres"), std::string::npos);
}

// Each object counts its own file: two remittances written side by side keep their trailers.
TEST(SafraBradesco400, RemessasIntercaladasComSeusProprioTrailers) {
  TCenario a = SafraBradesco(c400);
  TCenario b = SafraBradesco(c400);
  TRUViBancoClass& la = a.b().Banco().Layout();
  TRUViBancoClass& lb = b.b().Banco().Layout();
  rtl::TStringList ra, rb;
  la.GerarRegistroHeader400(1, ra);
  lb.GerarRegistroHeader400(2, rb);
  la.GerarRegistroTransacao400(a.Titulo(0), ra);
  lb.GerarRegistroTransacao400(b.Titulo(0), rb);
  lb.GerarRegistroTransacao400(b.Titulo(1), rb);
  la.GerarRegistroTrailler400(ra);
  lb.GerarRegistroTrailler400(rb);
  EXPECT_EQ(ra[2].substr(368, 26), "00000001000000000015000001");
  EXPECT_EQ(rb[3].substr(368, 26), "00000002000000000023990002");
}

TEST(SafraBradesco400, RetornoDeOutroBancoOuEmpresa) {
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("retorno.ret");
  std::vector<std::string> l = Linhas(qvtest::ReadFile(ArquivoRetorno(FixturePorNome("safrabradesco400"), ".ret")));
  l[0].replace(26, 14, "12345001234507");
  qvtest::WriteFile(arquivo, JuntarLinhas(l));
  TCenario c = SafraBradesco(c400);
  c.b().NomeArqRetorno = arquivo;
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { c.b().LerRetorno(); }), "Código da Empresa do arquivo inválido.");
  TCenario d = SafraBradesco(c400);
  d.b().LeCedenteRetorno = true;
  d.b().NomeArqRetorno = arquivo;
  d.b().LerRetorno();
  EXPECT_EQ(d.b().Cedente().CodigoCedente, "12345001234507");
  EXPECT_EQ(d.b().ListadeBoletos().Count(), 2);
}

// --- Unicred -------------------------------------------------------------------------------

TEST(UnicredRS240, SegmentosSemLacunaTrailersDoQueFoiEscritoEMulta) {
  qvtest::TTempDir dir;
  TCenario c = UnicredRS(c240);
  const std::vector<std::string> l = Linhas(Remessa(c, dir));
  ASSERT_EQ(l.size(), 9u);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(Col(l, i + 2, 9, 13), "0000" + std::to_string(i));
  EXPECT_EQ(Col(l, 7, 14, 14), "R");
  EXPECT_EQ(Col(l, 8, 18, 23), "000007");
  EXPECT_EQ(Col(l, 9, 24, 29), "000009");
  EXPECT_EQ(Col(l, 3, 57, 58), "21");
  EXPECT_EQ(Col(l, 3, 38, 48), "00000000010");
  EXPECT_EQ(Col(l, 3, 221, 223), "110");
  EXPECT_EQ(Col(l, 7, 66, 89), "2        000000000000250");
  EXPECT_EQ(Col(l, 1, 59, 72), "00000123456789");
  EXPECT_EQ(Col(l, 1, 103, 109), "UNICRED");

  c.Titulo(1).MultaValorFixo = true;
  c.Titulo(1).CodigoMulta = cmValorFixo;
  c.Titulo(1).PercentualMulta = 7.5;
  EXPECT_EQ(Col(Linhas(Remessa(c, dir)), 7, 66, 89), "1        000000000000750");
  c.Titulo(1).CodigoMulta = cmIsento;
  EXPECT_EQ(Col(Linhas(Remessa(c, dir)), 7, 66, 89), "3        000000000000000");
}

TEST(UnicredRS400, DetalheETipoDoArquivoDeRetorno) {
  qvtest::TTempDir dir;
  TCenario c = UnicredRS(c400);
  const std::vector<std::string> l = Linhas(Remessa(c, dir));
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(Col(l, 2, 1, 37), "1012340000000012345600210123400123456");
  EXPECT_EQ(Col(l, 2, 68, 82), "000000000000010");
  EXPECT_EQ(Col(l, 2, 193, 203), "00000000010");
  EXPECT_EQ(Col(l, 2, 174, 179), "000000");
  EXPECT_EQ(Col(l, 1, 108, 110), "113");
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(91), cobUnicredRS);
  c.Titulo(0).Mensagem.Add("Linha 1");
  c.Titulo(0).Mensagem.Add("Linha 2");
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }).find("mensagens além da primeira"), std::string::npos);
}

TEST(UnicredES240, ProtestoNegativacaoJurosIsentosCaucaoEDocumentoEmSC) {
  qvtest::TTempDir dir;
  TCenario c = UnicredES(c240);
  TRUViTitulo& t = c.Titulo(0);
  t.DiasDeProtesto = 0;
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { Remessa(c, dir); }), "Informar a propriedade DiasDeProtesto !");
  t.CodigoNegativacao = cnNegativar;
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { Remessa(c, dir); }), "Informar a propriedade DiasDeNegativacao !");
  t.DiasDeNegativacao = 30;
  t.CodigoMoraJuros = cjIsento;
  t.ValorMoraJuros = 1.5;
  t.CaracTitulo = tcCaucionada;
  c.Titulo(1).CaracTitulo = tcCaucionada;
  c.Titulo(1).EspecieDoc = "CC";
  std::vector<std::string> l = Linhas(Remessa(c, dir));
  EXPECT_EQ(Col(l, 3, 221, 223), "430");
  EXPECT_EQ(Col(l, 3, 118, 118), "5");
  EXPECT_EQ(Col(l, 3, 127, 141), std::string(15, '0'));
  EXPECT_EQ(Col(l, 3, 108, 108), "S");
  EXPECT_EQ(Col(l, 5, 108, 108), "N");
  t.CodigoNegativacao = cnNaoProtestar;
  EXPECT_EQ(Col(Linhas(Remessa(c, dir)), 3, 221, 223), "300");

  // An issuer in SC sends the document's first ten characters, and the title keeps them.
  c.b().Cedente().UF = "SC";
  t.NumeroDocumento = "ABCDEFGHIJKL";
  l = Linhas(Remessa(c, dir));
  EXPECT_EQ(Col(l, 3, 63, 77), "     ABCDEFGHIJ");
  EXPECT_EQ(t.NumeroDocumento, "     ABCDEFGHIJ");
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(136), cobUnicredES);
}

TEST(UnicredES, VersaoDeLote944EscreveONomeCurtoNosCabecalhos) {
  qvtest::TTempDir dir;
  for (const int versao : {44, 944}) {
    SCOPED_TRACE(versao);
    const bool curto = versao == 944;
    TCenario c240 = UnicredES(boleto::c240);
    c240.b().Banco().SetLayoutVersaoLote(versao);
    const std::vector<std::string> l = Linhas(Remessa(c240, dir));
    EXPECT_EQ(Col(l, 1, 103, 132), curto ? "UNICRED                       " : "UNICRED DO BRASIL             ");
    EXPECT_EQ(Col(l, 2, 14, 16), "044");
    TCenario c400 = UnicredES(boleto::c400);
    c400.b().Banco().SetLayoutVersaoLote(versao);
    EXPECT_EQ(Col(Linhas(Remessa(c400, dir)), 1, 80, 94), curto ? "UNICRED        " : "UNICRED DO BRAS");
    EXPECT_EQ(c400.b().Banco().Nome(), "UNICRED DO BRASIL");
  }
}

TEST(UnicredES400, MoraIsentaDescontoAntigoAbatimentoSoNaConcessaoECaucao) {
  qvtest::TTempDir dir;
  TCenario c = UnicredES(c400);
  TRUViTitulo& t = c.Titulo(0);
  t.CodigoMoraJuros = cjIsento;
  t.ValorMoraJuros = 1.5;
  t.DataDesconto = Dia(31, 12, 1999);
  t.ValorAbatimento = rtl::Currency(7);
  t.CaracTitulo = tcCaucionada;
  std::vector<std::string> l = Linhas(Remessa(c, dir));
  EXPECT_EQ(Col(l, 2, 105, 105), "5");
  EXPECT_EQ(Col(l, 2, 161, 173), "0000000000150");
  EXPECT_EQ(Col(l, 2, 174, 179), "000000");
  EXPECT_EQ(Col(l, 2, 206, 218), std::string(13, '0'));
  EXPECT_EQ(Col(l, 2, 107, 107), "S");
  t.OcorrenciaOriginal.Tipo = toRemessaConcederAbatimento;
  t.EspecieDoc = "CC";
  l = Linhas(Remessa(c, dir));
  EXPECT_EQ(Col(l, 2, 109, 110), "04");
  EXPECT_EQ(Col(l, 2, 206, 218), "0000000000700");
  EXPECT_EQ(Col(l, 2, 107, 107), "N");
}

TEST(UnicredES, ComplementosCanaisEOrigemDaInstrucao) {
  TCenario c = UnicredES(c240);
  auto& banco = dynamic_cast<TRUViBancoUnicredES&>(c.b().Banco().Layout());
  const struct {
    const char* Codigo;
    const char* Texto;
  } kComplementos[] = {
      {"00", "00 - Sem Complemento a informar"},
      {"000", ""},
      {"0", ""},
      {"2", ""},
      {"Z9", ""},
      {"01", "01 - Código do Banco Inválido"},
      {"A8", "A8 - Valor do Abatimento Inválido para Cancelamento"},
      {"C0", "C0 – Sistema Intermitente – Entre em contato com sua Cooperativa"},
      {"27", "27 – Valor de juros inválido"},
      {"37", "37 - Código para Protesto Inválido; (Protesto via SGR, não é CRA)"},
      {"101", "101 - Data da apresentação inferior à data de vencimento"},
      {" 170 ", "170 - Dados do Cedente em branco ou inválido"},
      {"171", ""},
  };
  for (const auto& k : kComplementos) EXPECT_EQ(banco.CodComplementoMovimento(k.Codigo), k.Texto) << k.Codigo;
  EXPECT_EQ(banco.CodigoLiquidacaoDescricao(333), "333 Pix");
  EXPECT_EQ(banco.CodigoLiquidacaoDescricao(0), "000 Sem informação relevante");
  EXPECT_EQ(banco.CodigoLiquidacaoDescricao(169), "");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 1), "01 - Remessa");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoRegistroConfirmado, 1), "01 - Remessa");
  // The same type described by its movement code under one layout and its return code under the other.
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRemessaCancelarInstrucaoProtesto), "11-Sustar protesto e manter em carteira");
  c.b().LayoutRemessa = c400;
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRemessaCancelarInstrucaoProtesto), "");
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoLiquidado), "06-Liquidação Normal");
  EXPECT_EQ(banco.TipoOcorrenciaToCod(toRemessaRegistrar), "02");
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRemessaRegistrar), "");
}

// Unicred SC writes Bradesco's identity on Unicred's records; a fixed fine goes as its
// percentage and Unicred's 240 segment P has no room for Bradesco's 11-digit own number.
TEST(UnicredSC, MultaDescontoEspecieMensagensERemessa240Recusada) {
  qvtest::TTempDir dir;
  TCenario c = UnicredSC(c400);
  std::vector<std::string> l = Linhas(Remessa(c, dir));
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(Col(l, 1, 77, 94), "237BRADESCO       ");
  EXPECT_EQ(Col(l, 2, 66, 70), "00000");
  EXPECT_EQ(Col(l, 3, 66, 70), "20200");
  EXPECT_EQ(Col(l, 2, 174, 179), "000000");
  EXPECT_EQ(Col(l, 3, 174, 179), "250624");
  EXPECT_EQ(Col(l, 2, 315, 326), "NAO RECEBER ");
  EXPECT_EQ(Col(l, 2, 327, 334), "90010150");
  TRUViTitulo& t = c.Titulo(0);
  t.Mensagem.Add("Juros de R$ 0,50 ao dia");
  t.EspecieDoc = " DM ";
  c.Titulo(1).EspecieDoc = "dm";
  c.Titulo(1).PercentualMulta = 2;
  c.Titulo(1).MultaValorFixo = false;
  l = Linhas(Remessa(c, dir));
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(Col(l, 2, 148, 149), "01");
  EXPECT_EQ(Col(l, 3, 1, 1), "2");
  EXPECT_EQ(Col(l, 4, 66, 70), "20200");
  EXPECT_EQ(Col(l, 4, 148, 149), "DM");
  c.Titulo(1).EspecieDoc = "DMI";
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { Remessa(c, dir); }).find("DMI"), std::string::npos);

  TCenario c240 = UnicredSC(boleto::c240);
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { Remessa(c240, dir); }).find("Nosso número e dígito"), std::string::npos);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(237) == cobUnicredSC, false);
}

TEST(UnicredES, LeiturasDevolvemOTamanhoDoNossoNumero) {
  for (const TRUViLayoutRemessa layout : {c240, c400}) {
    TCenario c = UnicredES(layout);
    c.b().NomeArqRetorno = qvtest::FixturePath("boleto/banco_unicred_es/retorno" + Extensao(layout) + ".ret");
    c.b().LerRetorno();
    EXPECT_EQ(c.b().Banco().Layout().TamanhoMaximoNossoNum(), 10);
  }
}

}  // namespace
}  // namespace boleto
