// Declarations shared by the .cpp files of the invoice generator (nota_fiscal*.cpp); never
// included from another module.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "emission/configuracao_tributaria.h"
#include "emission/nota_fiscal.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace emission::detail {

// The kinds of movement GeraNota accepts, in the order they are tried.
enum class TTipoMovimento {
  Pedido,
  Compra,
  OrdemServico,
  CtReceber,
  ItensAtendimento,
  ProdMateria,
  ProdAcabado,
  VendaEquipamento,
  Transferencia,
  Desconhecido,
};
TTipoMovimento TipoMovimento(const std::string& texto);

// `codigos` when it is one or more whole numbers joined by commas (digits and commas only);
// otherwise ENotaFiscal "Lista de códigos inválida: " + the text. The result goes into
// "in(" ... ")" as it is.
const std::string& ListaCodigos(const std::string& codigos);

// `para` := `de`, converted from the source's own type; a null clears.
void CopiaCampo(const db::TField& de, db::TField& para);

// R(x): the shared rounding of amounts to cents.
double R(double valor);

// The current company's `parametros` row (TCad::parametros, opened when closed), read once.
struct TParametrosEmpresa {
  int condicao = 0, clienteterminal = 0, tabelapadrao = 0, tipopedido = 0, tipoempresa = 0;
  int boleto = 0, duplicata = 0, dinheiro = 0, cartao_avista = 0;
  int regimetributacaoservico = 0, produto_servico = 0, codigovendadadosadicionais = 0;
  int atualizavalorprodutosincronismo = 0;
  double percaproveitaicms = 0, icms = 0, issqn = 0;
  std::string utilizapesoliquidoproduto, controlavendaterceiro, controlaserie, cnpj, uf,
      adicionamsgnota, cidcod;
};
TParametrosEmpresa LeParametrosEmpresa();

// The standard invoice message (mensagens.msg_nota, first row) with "%ICMS" replaced by
// `percentual` as "#,##0.00" + "%" and "R$VALOR" by "R$" + percentual × total / 100 in the
// same pattern.
std::string MensagemPadrao(db::TConnection& conexao, double percentual, double total,
                           bool substitui);

// Opens `q` (text and parameters set by the caller) and answers the first column of its
// first row as an integer, 0 without a row; `q` is left closed.
int PrimeiroInteiro(db::TQuery& q);

}  // namespace emission::detail

namespace emission {

// The working state of one GeraNota call.
struct TNotaFiscal::TGeracao {
  TGeracao(db::TConnection& erp, db::TConnection& nota)
      : erp(erp),
        conexaoNota(nota),
        cabecalho(&erp),
        linhas(&erp),
        parcelasOrigem(&erp),
        nota(&nota),
        itens(&nota),
        aux(&erp),
        auxNota(&nota),
        configProduto(&nota),
        tributacao(std::make_unique<TConfiguracaoTributaria>()) {}

  db::TConnection& erp;
  db::TConnection& conexaoNota;

  // The call's arguments.
  std::string tipomovimento;
  detail::TTipoMovimento kind = detail::TTipoMovimento::Desconhecido;
  std::string codigos;  // validated integer list
  std::string movimento_principal;
  bool multipla = false, aviso = false, mostra_cancelar = false, pedidoAberto = false,
       clientes_dif = false;

  detail::TParametrosEmpresa par;  // current company
  int clienteterminalEmpresa = 0;  // of _empresa
  double percaproveitaicmsEmpresa = 0;
  int atualizaProdutoEmpresa = 0;

  std::string saidaentrada;  // "S" outgoing, "E" incoming
  int classe = 0;            // document type + 1: 3 NF-e, 5 NFC-e
  std::string tipo_cliente;  // counter sale
  bool suframa = false;

  db::TQuery cabecalho, linhas, parcelasOrigem;  // ERP
  db::TQuery nota, itens;                        // invoice connection
  db::TQuery aux, auxNota;                       // free statements on each connection
  db::TQuery configProduto;
  std::unique_ptr<TConfiguracaoTributaria> tributacao;

  int codigoNota = 0;  // 0 until the nota row exists
  int clienteErp = 0;  // the invoice's customer as the ERP knows it
  int natureza = 0;
  double somaTroca = 0, pesoBruto = 0, pesoLiquido = 0;
  int itensGravados = 0;
  double somaTotalItens = 0, somaDescontoItens = 0;

  // Note-server codes of what the invoice refers to; 0 when not copied.
  int clienteServidor = 0, transportadoraServidor = 0, condicaoServidor = 0;
  std::map<int, int> produtosServidor;  // ERP product -> note-server product
};

}  // namespace emission
