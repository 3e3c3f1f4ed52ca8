// Sample requests of the CIOT tests: one operation filled as a company would fill it.
#pragma once

#include <functional>
#include <string>

#include "fiscal/ciot/model/ciot.h"
#include "platform/rtl/exceptions.h"

namespace ciot::exemplos {

// The message of the rtl::Exception the call raises; "(sem erro)" when none.
inline std::string Erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const rtl::Exception& e) {
    return e.Message;
  }
  return "(sem erro)";
}

// A standard transport operation: two trips (the first with two invoices), a bank-transfer
// payment and a PIX payment, the hired carrier (a CNPJ), the driver (a CPF), the hiring
// party, the sender, two vehicles and a freight item.
inline void Adicionar(TCIOT& c, TpTipoViagem tipo = Padrao) {
  c.Integradora.Operacao = opAdicionar;
  TAdicionarOperacao& a = c.AdicionarOperacao;
  a.TipoViagem = tipo;
  a.TipoPagamento = TransferenciaBancaria;
  a.MatrizCNPJ = "12345678000195";
  a.IdOperacaoCliente = "OP-2026-0001";
  a.DataInicioViagem = 46372.5;  // 16/12/2026 12:00
  a.DataFimViagem = 46375;
  a.DataDeclaracao = 46372.25;
  a.CodigoNCMNaturezaCarga = 123;
  a.PesoCarga = 1234.5;
  a.TipoEmbalagem = tePallet;
  a.CodigoTipoCarga = tpPerigosaGranelSolido;
  a.ValorFrete = 2500.75;
  for (int i = 0; i < 2; ++i) {
    TViagemCollectionItem& v = a.Viagens.New();
    v.DocumentoViagem = i == 0 ? "CTE-1" : "CTE-2";
    v.CodigoMunicipioOrigem = 3550308;
    v.CodigoMunicipioDestino = 4106902;
    v.CepOrigem = "01310-100";
    v.DistanciaPercorrida = 408;
    v.Valores.TotalOperacao = 2500.75;
    v.Valores.TotalViagem = 2500.75;
  }
  for (const char* n : {"101", "102"}) {
    TNotaFiscalCollectionItem& nf = a.Viagens.Items(0).NotasFiscais.New();
    nf.Numero = n;
    nf.Serie = "1";
    nf.ValorTotal = 10000;
    nf.QuantidadeDaMercadoriaNoEmbarque = 12.5;
    nf.UnidadeDeMedidaDaMercadoria = umTonelada;
    nf.TipoDocumentoPamcard = tdpNotaFiscal;
    nf.Remetente.CpfOuCnpj = "98765432000110";
    nf.Remetente.NomeOuRazaoSocial = "Remetente Ltda";
  }
  TPagamentoCollectionItem& p1 = a.Pagamentos.New();
  p1.IdPagamentoCliente = "PG-1";
  p1.Valor = 1000;
  p1.DataDeLiberacao = 46373;
  p1.IndicadorPagamento = "A Prazo";
  p1.NumeroParcela = 1;
  p1.CpfCnpjCreditado = "123.456.789-09";
  p1.InformacoesBancarias.InstituicaoBancaria = "001";
  p1.InformacoesBancarias.Agencia = "1234";
  p1.InformacoesBancarias.Conta = "56789-0";
  p1.InformacoesBancarias.TipoConta = tcContaPoupanca;
  TPagamentoCollectionItem& p2 = a.Pagamentos.New();
  p2.IdPagamentoCliente = "PG-2";
  p2.Valor = 1500.75;
  p2.ValorChavePix = "pix@transportes.test";
  p2.Categoria = tcpQuitacao;
  a.Contratado.CpfOuCnpj = "11.222.333/0001-81";
  a.Contratado.RNTRC = "12345";
  a.Contratado.NomeOuRazaoSocial = "Transportes Teste";
  a.Motorista.CpfOuCnpj = "12345678909";
  a.Motorista.CNH = "01234567890";
  a.Motorista.NomeOuRazaoSocial = "José da Silva";
  a.Motorista.Celular.DDD = 11;
  a.Motorista.Celular.Numero = 987654321;
  a.Contratante.CpfOuCnpj = "12345678000195";
  a.Contratante.NomeOuRazaoSocial = "Empresa Teste";
  a.Contratante.RNTRC = "123456789012";
  a.Contratante.Endereco.CodigoMunicipio = 3550308;
  a.Contratante.Endereco.CEP = "01310100";
  a.Contratante.ResponsavelPeloPagamento = true;
  a.Remetente.CpfOuCnpj = "98765432000110";
  a.Veiculos.New().SetPlaca("ABC-1D23");
  a.Veiculos.New().SetPlaca("XYZ 9876");
  a.Frete.ValorBruto = 2500.75;
  a.Frete.Itens.New().Valor = 100;
}

}  // namespace ciot::exemplos
