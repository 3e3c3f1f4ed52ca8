// Checks that the cadastre and movement screens run before saving or using a record: the
// data an NF-e needs of its client, duplicate telephones and documents, a client's
// completeness, activity and open restrictions, required fields configured per table, a
// duplicate factory code and the client's due day. Each check shows its own message (the
// information box unless said otherwise) and returns whether the caller must stop, unless
// said otherwise. Reads the ERP connection and the current company's `parametros` of TCad
// (dados.h); every value is bound. db::EDatabaseError on a database failure. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/rtl/datetime.h"

namespace db {
class TDataSet;
}
namespace ui {
class TEdit;
}

namespace common {

// --- Before an NF-e, and while editing a client ------------------------------------------

// True when the client has all an NF-e needs. Otherwise shows "Atenção: \r\r" and the
// missing items, each followed by "\r\r", in this order: address, CEP, number, district,
// city, the city's state, the city's IBGE code, and a valid CNPJ (tipo 0) or CPF (any other
// tipo); and returns false.
bool VerificaDadosNFeCliente(int cliente);

// True (and "O Telefone já se encontra cadastrado para : " + the other client's code, a blank
// and its razao) when another active client has one of the numbers given, each compared with
// its own column (fone1, fone2, fax; empty ones left out). `codigo` (when neither empty nor
// "0") is the client being edited and is left out; with parametros.cadastrounico "N" only
// clients (opcao "CLIENTE") count. No number given: false without a look-up.
bool VerificaTelefoneCliente(const std::string& codigo, const std::string& fone1,
                             const std::string& fone2, const std::string& fax);

// With parametros.controlarestricoes 1: the client's first open restriction (status 0), when
// there is one, in a box captioned "AVISO DO SISTEMA PARA O CLIENTE: " + the code.
void MostraRestricaoCliente(int cliente);

// The client-information window belongs to the screens of the base forms and is reached
// through this hook, which that screen sets when it registers (it receives the client code).
extern std::function<void(int cliente)> JanelaInformacoesCliente;
// Shows the window for the code; nothing for "" or "0". rtl::Exception "Informações do
// cliente não disponível" while the hook is unset.
void MostraInformacoesCliente(const std::string& cliente);

// --- Required fields ---------------------------------------------------------------------

// True (with "Os campos: " + " - " and the name of each missing field + " são de
// preenchimento obrigatório!") when a field of `registro` named by campo_obrigatorio for the
// table (`tabela` in upper case; its rows are kept in lower case) is empty: blank, "0" or
// only separators. A purchase ("COMPRA") needs its CONDICAO only when its nota_importada is
// below 1. For "CLIENTE" and "FORNECEDOR" records the CNPJ is required of companies (tipo 0)
// and the CPF of persons (tipo 1) whose opcao is CLIENTE or FORNECEDOR, unless their country
// is not Brazil (pais.cod_pais other than "1058"); CNPJ and CPF are not checked otherwise.
bool VerificaCamposObrigatorios(const std::string& tabela, const db::TDataSet& registro);

// What the product check needs to see of one control of a screen.
struct TControleTela {
  enum TTipo { tcEdit, tcMoeda, tcCombo, tcOutro };
  TTipo Tipo = tcOutro;
  std::string Texto;   // an edit's text
  double Valor = 0;    // a currency edit's value
  int ItemIndex = -1;  // a combo box's selected item, -1 none
};
// The control of that name (matched without case), none when the screen has no such one.
using TControlesTela = std::function<std::optional<TControleTela>(const std::string& nome)>;

// As VerificaCamposObrigatorios over the controls of a screen (`tabela` used as given): an
// edit with no text, a currency edit holding 0 and a combo box with nothing selected are
// missing; other controls are not checked. The names listed are the controls' names.
bool VerificaCamposProduto(const std::string& tabela, const TControlesTela& tela);

// --- Clients -------------------------------------------------------------------------------

// Nothing with parametros.exige_dado_cliente "N". Otherwise true when the client lacks
// endereco, its number (cnpj of a company, tipo 0, or cpf), nascimento (not asked of a
// company), email or fone1 ("Os campos " + the column names, each followed by ", ", + " do
// cliente estào incompletos! Favor verificar o seu cadastro!"; a company's CNPJ
// "00.000.000/0000-00" counts as missing), or is inactive ("O cliente está inativo! Favor
// selecionar outro cliente ou entre em contato com seu supervisor!").
bool VerificaClienteAtivo(int cliente);

// True when the CNPJ (or, without one, the CPF) of `registro` is already held by another
// cliente row: compared as stored; only active rows with `apenasAtivos`; the row being
// edited (dsEdit, by codigo) left out; with parametros.cadastrounico "N" only rows of opcao
// `opcao`. Shows "O CNPJ/CPF já se encontra cadastrado para : \r" and one line per row,
// codigo + " - " + razao + " - " + fantasia + "\r". No number: false.
bool VerificaCNPJCadastrado(const db::TDataSet& registro, const std::string& opcao,
                            bool apenasAtivos);
// As VerificaCNPJCadastrado over rows whose ativo is not "N", with cadastrounico "N" only
// suppliers (opcao "FORNECEDOR"), each line codigo + " - " + razao + "\r".
bool VerificaDocumentoCliente(const db::TDataSet& registro);

// True, with "O Código referente ao produto já está cadastrado para o produto: " + codigo +
// " " + nome and the edit cleared, when an active product already has the trimmed factory
// code of the edit; false for an empty one.
bool VerificaCodigoProduto(ui::TEdit& codigoFabrica);

// The client's due date for a purchase made on `hoje`: the first venc_cliente row whose days
// inicial..final hold today's day gives `dia`, in the current month when it is after final,
// else in the month of today plus 30 days; true. No row at all: `vencimento` today, false. No
// row for today's day: `vencimento` 0, false. A day the month lacks: false, `vencimento` left.
bool VencimentoCliente(const std::string& cliente, rtl::TDateTime& vencimento,
                       rtl::TDateTime hoje = rtl::Date());

}  // namespace common
