// The invoice header of GeraNota: the copy of the cadastres the invoice refers to into the
// note-server database, and the nota row itself.
#include <string>
#include <type_traits>
#include <utility>

#include "common/clonagem.h"
#include "common/dados.h"
#include "common/parametrizacao.h"
#include "common/texto.h"
#include "emission/nota_fiscal.h"
#include "emission/nota_fiscal_internal.h"
#include "emission/registro_nota.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace emission {

namespace {

using detail::TTipoMovimento;

// The first column of the first row of `sql` with `nome` = `valor`, as an integer; 0 without.
template <class V>
int Codigo(db::TQuery& q, const std::string& sql, const char* nome, const V& valor) {
  q.Close();
  q.SetSQL(sql);
  if constexpr (std::is_same_v<V, int>)
    q.ParamByName(nome).SetAsInteger(valor);
  else
    q.ParamByName(nome).SetAsString(valor);
  return detail::PrimeiroInteiro(q);
}

// A cadastre row copied to the note server under the ERP's own name: the shared clone marks
// its copies with " CLONE", which must not reach a printed document or the next look-up by
// name.
int Clona(const std::string& tabela, int codigo, db::TConnection& servidor) {
  const int novo =
      common::ClonaRegistro(tabela, "codigo", std::to_string(codigo), &servidor, false, "", "", 0);
  db::TQuery origem(&common::Cad().erp);
  origem.SetSQL("select * from " + tabela + " where codigo = :codigo");
  origem.ParamByName("codigo").SetAsInteger(codigo);
  origem.Open();
  db::TQuery copia(&servidor);
  copia.SetSQL("select * from " + tabela + " where codigo = :codigo");
  copia.ParamByName("codigo").SetAsInteger(novo);
  copia.Open();
  copia.Edit();
  for (const char* nome : {"nome", "razao"})
    if (db::TField* f = copia.FindField(nome); f && origem.FindField(nome))
      detail::CopiaCampo(origem.FieldByName(nome), *f);
  copia.Post();
  return novo;
}

// The city and district of ERP customer `cliente` on the note server, found by name or
// copied; {0, 0} when the ERP has no such customer.
std::pair<int, int> CidadeBairro(db::TQuery& erp, db::TQuery& servidor, int cliente) {
  erp.Close();
  erp.SetSQL(
      "select c.cidade, c.bairro, ci.nome as nomecid, ci.uf, b.nome as nomebairro\n"
      "from cliente c left join cidade ci on ci.codigo = c.cidade\n"
      "left join bairro b on b.codigo = c.bairro where c.codigo = :cliente");
  erp.ParamByName("cliente").SetAsInteger(cliente);
  erp.Open();
  if (erp.IsEmpty()) return {0, 0};
  const int cidadeErp = erp.FieldByName("cidade").AsInteger();
  const int bairroErp = erp.FieldByName("bairro").AsInteger();
  const std::string nomecid = erp.FieldByName("nomecid").AsString();
  const std::string uf = erp.FieldByName("uf").AsString();
  const std::string nomebairro = erp.FieldByName("nomebairro").AsString();
  db::TConnection& destino = *servidor.Connection();

  servidor.Close();
  servidor.SetSQL("select codigo from cidade where nome = :nome and uf = :uf limit 1");
  servidor.ParamByName("nome").SetAsString(nomecid);
  servidor.ParamByName("uf").SetAsString(uf);
  int cidade = detail::PrimeiroInteiro(servidor);
  if (cidade == 0 && cidadeErp > 0) cidade = Clona("cidade", cidadeErp, destino);
  int bairro =
      Codigo(servidor, "select codigo from bairro where nome = :nome limit 1", "nome", nomebairro);
  if (bairro == 0 && bairroErp > 0) bairro = Clona("bairro", bairroErp, destino);
  return {cidade, bairro};
}

// An ERP customer on the note server: found by CPF (a person) or CNPJ among the rows of
// `opcao`, else copied with its city and district. An empty document names nobody (it would
// match every row without one): the customer's other document is looked for instead, and
// with neither the customer is copied.
int ClienteServidor(db::TQuery& erp, db::TQuery& servidor, int cliente, int tipo,
                    const std::string& cpf, const std::string& cnpj, const char* opcao) {
  bool pessoa = tipo != 0;
  if (common::SoNumeros(pessoa ? cpf : cnpj).empty()) pessoa = !pessoa;
  if (!common::SoNumeros(pessoa ? cpf : cnpj).empty()) {
    servidor.Close();
    servidor.SetSQL(std::string("select codigo from cliente where opcao = :opcao and ") +
                    (pessoa ? "cpf" : "cnpj") + " = :documento limit 1");
    servidor.ParamByName("opcao").SetAsString(opcao);
    servidor.ParamByName("documento").SetAsString(pessoa ? cpf : cnpj);
    if (const int achado = detail::PrimeiroInteiro(servidor); achado > 0) return achado;
  }
  const auto [cidade, bairro] = CidadeBairro(erp, servidor, cliente);
  const int novo = Clona("cliente", cliente, *servidor.Connection());
  db::TQuery u(servidor.Connection());
  u.SetSQL("update cliente set cidade = :cidade, bairro = :bairro where codigo = :codigo");
  u.ParamByName("cidade").SetAsInteger(cidade);
  u.ParamByName("bairro").SetAsInteger(bairro);
  u.ParamByName("codigo").SetAsInteger(novo);
  u.ExecSQL();
  return novo;
}

void TextoNotaFiscalCabecalho(db::TDataSet& d, const char* campo, const std::string& valor) {
  d.FieldByName(campo).SetAsString(valor);
}
void InteiroNotaFiscalCabecalho(db::TDataSet& d, const char* campo, int valor) {
  d.FieldByName(campo).SetAsInteger(valor);
}

}  // namespace

void TNotaFiscal::CopiaCadastrosServidor(TGeracao& g) {
  common::TCad& cad = common::Cad();
  db::TConnection& destino = cad.servidornota;
  db::TQuery erp(&cad.erp);
  db::TQuery servidor(&destino);
  db::TQuery& c = g.cabecalho;
  const int cliente = c.FieldByName("cliente").AsInteger();
  const int transportadora =
      c.FindField("transportadora") ? c.FieldByName("transportadora").AsInteger() : 0;
  try {
    if (c.IsEmpty())
      throw ENotaFiscal(g.tipomovimento + " não encontrado para geração de nota! Verifique!");
    erp.SetSQL("select tipo, cpf, cnpj from cliente where codigo = :cliente");
    erp.ParamByName("cliente").SetAsInteger(cliente);
    erp.Open();
    if (!erp.IsEmpty()) {
      const int tipo = erp.FieldByName("tipo").AsInteger();
      const std::string cpf = erp.FieldByName("cpf").AsString();
      const std::string cnpj = erp.FieldByName("cnpj").AsString();
      if (common::SoNumeros(cpf).empty() && common::SoNumeros(cnpj).empty())
        g.clienteServidor = g.clienteterminalEmpresa;
      else
        g.clienteServidor = ClienteServidor(erp, servidor, cliente, tipo, cpf, cnpj, "CLIENTE");
    }

    if (transportadora > 0) {
      erp.Close();
      erp.SetSQL(
          "select t.cliente, c.tipo, c.cpf, c.cnpj from transportadora t\n"
          "left join cliente c on c.codigo = t.cliente where t.codigo = :transportadora");
      erp.ParamByName("transportadora").SetAsInteger(transportadora);
      erp.Open();
      const int clietransp = erp.FieldByName("cliente").AsInteger();
      if (clietransp < 1) throw ENotaFiscal("Transportadora não tem cliente vinculado! verifique!");
      g.transportadoraServidor =
          Codigo(servidor,
                 "select t.codigo from transportadora t join cliente c on c.codigo = t.cliente\n"
                 "where t.codigo = :codigo",
                 "codigo", transportadora);
      if (g.transportadoraServidor == 0) {
        const int tipo = erp.FieldByName("tipo").AsInteger();
        const std::string cpf = erp.FieldByName("cpf").AsString();
        const std::string cnpj = erp.FieldByName("cnpj").AsString();
        const int clienteTransp =
            ClienteServidor(erp, servidor, clietransp, tipo, cpf, cnpj, "FORNECEDOR");
        g.transportadoraServidor = Clona("transportadora", transportadora, destino);
        db::TQuery u(&destino);
        u.SetSQL("update transportadora set cliente = :cliente where codigo = :codigo");
        u.ParamByName("cliente").SetAsInteger(clienteTransp);
        u.ParamByName("codigo").SetAsInteger(g.transportadoraServidor);
        u.ExecSQL();
      }
    }
  } catch (const rtl::Exception& e) {
    throw ENotaFiscal("Erro ao sincronizar dados do cliente da nota. Erro: " + e.Message);
  }

  // Units and products of the lines, remembered for the items.
  db::TQuery& l = g.linhas;
  for (l.First(); !l.Eof(); l.Next()) {
    const int produto = l.FieldByName("produto").AsInteger();
    if (g.produtosServidor.count(produto)) continue;
    try {
      erp.Close();
      erp.SetSQL(
          "select p.nome, p.descricao, p.unidade, u.descricao as descunidade from produto p\n"
          "left join unidade u on u.codigo = p.unidade where p.codigo = :produto");
      erp.ParamByName("produto").SetAsInteger(produto);
      erp.Open();
      if (erp.IsEmpty()) continue;
      const std::string nome = erp.FieldByName("nome").AsString();
      const std::string descricao = erp.FieldByName("descricao").AsString();
      const int unidadeErp = erp.FieldByName("unidade").AsInteger();
      int unidade = Codigo(servidor, "select codigo from unidade where descricao = :d limit 1", "d",
                           erp.FieldByName("descunidade").AsString());
      if (unidade == 0 && unidadeErp > 0) unidade = Clona("unidade", unidadeErp, destino);
      const bool atualiza = g.atualizaProdutoEmpresa == 1;
      int copia =
          Codigo(servidor, "select codigo from produto where ativo = 'S' and nome = :nome limit 1",
                 "nome", atualiza ? descricao : nome);
      if (copia == 0) {
        copia = Clona("produto", produto, destino);
        if (atualiza) {
          db::TQuery u(&destino);
          u.SetSQL(
              "update produto set observacao = :obs, nome = :nome, unidade = :unidade\n"
              "where codigo = :codigo");
          u.ParamByName("obs").SetAsString(nome);
          u.ParamByName("nome").SetAsString(descricao);
          u.ParamByName("unidade").SetAsInteger(unidade);
          u.ParamByName("codigo").SetAsInteger(copia);
          u.ExecSQL();
        }
      }
      g.produtosServidor[produto] = copia;
    } catch (const rtl::Exception& e) {
      // One product that cannot be copied does not stop the invoice: its item keeps no
      // product on the note server, and the message says which one.
      if (OnLog)
        OnLog("gravando cadastro do produto " + std::to_string(produto) + ": " + e.Message);
    }
  }

  // Transfers and production movements carry no payment condition; without one there is
  // no description to look for (an empty one would match any nameless condition).
  const db::TField* campoCondicao = c.FindField("condicao");
  if (g.kind == TTipoMovimento::ItensAtendimento || !campoCondicao ||
      campoCondicao->AsInteger() < 1)
    return;
  try {
    const int condicao = campoCondicao->AsInteger();
    const std::string descricao = [&] {
      erp.Close();
      erp.SetSQL("select descricao from condicao where codigo = :codigo");
      erp.ParamByName("codigo").SetAsInteger(condicao);
      erp.Open();
      return erp.FieldByName("descricao").AsString();
    }();
    g.condicaoServidor = Codigo(
        servidor, "select codigo from condicao where descricao = :d limit 1", "d", descricao);
    if (g.condicaoServidor == 0 && condicao > 0) {
      g.condicaoServidor = Clona("condicao", condicao, destino);
      common::ClonaItens("items_condicao", "condicao", condicao, g.condicaoServidor, &destino, "",
                         0);
    }
  } catch (const rtl::Exception& e) {
    throw ENotaFiscal("gravando cadastro de condiçao de pagto " + e.Message);
  }
}

void TNotaFiscal::GravaCabecalho(TGeracao& g) {
  common::TCad& cad = common::Cad();
  db::TQuery& c = g.cabecalho;
  db::TQuery& n = g.nota;
  const detail::TParametrosEmpresa& par = g.par;
  const TTipoMovimento kind = g.kind;
  n.SetSQL("select * from nota where 1 = 0");
  n.Open();
  n.Append();

  // The header's columns, in its own order, with its mappings.
  if (!c.IsEmpty()) {
    for (int i = 0; i < c.FieldCount(); ++i) {
      const db::TField& f = c.Fields(i);
      const std::string nome = rtl::LowerCase(f.FieldName());
      const auto copia = [&](const char* destino) {
        if (db::TField* d = n.FindField(destino)) detail::CopiaCampo(f, *d);
      };
      if (nome == "complemento") {
        copia("dadosadicionais");
      } else if (nome == "codigo") {
        copia("movimento");
      } else if (nome == "data") {
        // the moment of generation instead
      } else if (nome == "soma") {
        copia("total");
      } else if (nome == "frete") {
        copia("valorfrete");
      } else if (nome == "ciffob") {
        copia("freteporconta");
        // Freight paid by the recipient is not the issuer's to charge.
        if (n.FieldByName("freteporconta").AsString() == "1")
          n.FieldByName("valorfrete").SetAsFloat(0);
        if (f.AsString() == "7") TextoNotaFiscalCabecalho(n, "freteporconta", "1");
      } else if (nome == "desconto" && kind != TTipoMovimento::ItensAtendimento) {
        copia("valordesconto");
      } else if (nome == "boleto") {
        copia("valordespesas");
      } else if (nome == "usuario") {
        InteiroNotaFiscalCabecalho(n, "usuario", cad._usuario);
      } else if (nome == "nota") {
        copia("tipo");
      } else if (nome == "condicao") {
        copia("condicao");
        InteiroNotaFiscalCabecalho(n, "condicao_pagto", f.AsInteger() == par.condicao ? 0 : 1);
      } else if (nome.rfind("entrega_", 0) != 0) {
        // The delivery place is taken below, whole or not at all.
        copia(nome.c_str());
      }
    }
  }
  n.FieldByName("data").SetAsDateTime(rtl::Now());
  g.suframa = c.FindField("suframa") && c.FieldByName("suframa").AsString() == "S";

  std::string dados = n.FieldByName("dadosadicionais").AsString();
  if (!_dadosadicionais.empty()) dados = _dadosadicionais + " " + dados;
  if (common::LeParametrizacao("CODIGOS_PEDIDO_DADOSADICIONAIS", 0) == "S")
    dados += "\r\rPedidos: " + g.codigos;

  TextoNotaFiscalCabecalho(n, "saidaentrada", g.saidaentrada);
  InteiroNotaFiscalCabecalho(n, "tipoenvio", kTipoEnvioNormal);
  if (kind == TTipoMovimento::CtReceber)
    InteiroNotaFiscalCabecalho(n, "movimento", rtl::StrToIntDef(g.movimento_principal, 0));
  // A list of transfers is known by its first code.
  if (kind == TTipoMovimento::Transferencia)
    InteiroNotaFiscalCabecalho(n, "movimento", rtl::StrToIntDef(g.codigos.substr(0, g.codigos.find(',')), 0));
  if (g.multipla) InteiroNotaFiscalCabecalho(n, "condicao", par.condicao);
  TextoNotaFiscalCabecalho(n, "tipomovimento", g.tipomovimento);
  if (kind == TTipoMovimento::ItensAtendimento) {
    InteiroNotaFiscalCabecalho(n, "condicao", par.condicao);
    InteiroNotaFiscalCabecalho(n, "condicao_pagto", 0);
    InteiroNotaFiscalCabecalho(n, "tipo", g.tipo_cliente != "0" ? tdNFCe : tdNFe);
    if (n.FieldByName("cliente").AsInteger() == 0) InteiroNotaFiscalCabecalho(n, "cliente", par.clienteterminal);
  }
  if (g.multipla && g.clientes_dif) InteiroNotaFiscalCabecalho(n, "cliente", par.clienteterminal);
  g.clienteErp = n.FieldByName("cliente").AsInteger();
  TextoNotaFiscalCabecalho(n, "status", std::string(kStatusAberto));
  InteiroNotaFiscalCabecalho(n, "empresa", _empresa);

  // The user's sector's series, else the company's of the note's class; none from the
  // sector on a note server.
  std::string serie = "1";
  if (g.classe == 3 || g.classe == 5) {
    g.auxNota.Close();
    g.auxNota.SetSQL(
        std::string("select serie from (\n") +
        (servidor > 0 ? "select 1 as ordem, null as serie from dual where 1 = 0\n"
                      : "select 1 as ordem, s.serie_nota as serie from setor s where s.codigo = "
                        ":setor\n") +
        "union all\nselect 2, case when :classe = 5 then p.serienota1 else p.serienota3 end\n"
        "from parametros p where p.empresa = :empresa\n) s where serie > 0 order by ordem limit 1");
    if (servidor <= 0) g.auxNota.ParamByName("setor").SetAsInteger(cad._setor);
    g.auxNota.ParamByName("classe").SetAsInteger(g.classe);
    g.auxNota.ParamByName("empresa").SetAsInteger(_empresa);
    g.auxNota.Open();
    serie = g.auxNota.IsEmpty() ? "" : g.auxNota.Fields(0).AsString();
    g.auxNota.Close();
  }
  TextoNotaFiscalCabecalho(n, "serie", serie);

  if (n.FieldByName("presencial").IsNull()) TextoNotaFiscalCabecalho(n, "presencial", "0");
  TextoNotaFiscalCabecalho(n, "proprioterceiro", std::string(kProprioTerceiroProprio));
  InteiroNotaFiscalCabecalho(n, "empresageradora", cad._empresa);
  if (servidor > 0 && n.FindField("base_origem") && MesmoServidorBanco())
    TextoNotaFiscalCabecalho(n, "base_origem", cad.erp.Database);
  if (g.somaTroca > 0)
    n.FieldByName("total").SetAsFloat(n.FieldByName("total").AsFloat() - g.somaTroca);

  db::TQuery& q = g.aux;
  if (g.saidaentrada == "E") {
    g.natureza = 0;
  } else {
    dados = detail::MensagemPadrao(g.erp, g.percaproveitaicmsEmpresa,
                                   n.FieldByName("total").AsFloat(), true) +
            " " + dados;
    if (const db::TField* placa = c.FindField("placa"); placa && !placa->AsString().empty())
      dados += " Placa: " + placa->AsString();

    const auto tipoMovimentoNatureza = [&] {
      return Codigo(q, "select natureza from tipomovimento where codigo = :codigo", "codigo",
                    c.FindField("tipomovimento") ? c.FieldByName("tipomovimento").AsInteger() : 0);
    };
    int natureza = 0;
    switch (kind) {
      case TTipoMovimento::ItensAtendimento:
        break;
      case TTipoMovimento::ProdMateria:
        natureza = Codigo(q,
                          "select codigo from naturezanota where padrao = :um and remessa = 1 "
                          "order by codigo limit 1",
                          "um", 1);
        break;
      case TTipoMovimento::ProdAcabado:
        natureza = Codigo(q,
                          "select codigo from naturezanota where padrao = :um and retorno = 1 "
                          "order by codigo limit 1",
                          "um", 1);
        break;
      case TTipoMovimento::Pedido:
        natureza = Codigo(q,
                          "select natureza from cliente where opcao = 'FUNCIONARIO' and "
                          "usuario = :usuario order by codigo limit 1",
                          "usuario", c.FieldByName("realizado").AsInteger());
        if (natureza == 0) {
          natureza = tipoMovimentoNatureza();
          if (g.suframa)
            natureza = Codigo(q,
                              "select codigo from naturezanota where coalesce(servico, 0) = 0 "
                              "and consumidor = 'N' and suframa = :s order by codigo limit 1",
                              "s", std::string("S"));
        }
        break;
      case TTipoMovimento::Transferencia:
        // The natures dialog is for a user; an unattended run has nobody to choose.
        natureza = g.aviso ? editor_->EscolheNatureza() : 0;
        if (natureza == 0)
          throw ENotaFiscal("Você não selecionou a natureza. Não será gerado nota.");
        break;
      default:
        natureza = tipoMovimentoNatureza();
        break;
    }
    if (natureza < 1) {
      const db::TField* consumidor = c.FindField("consum_final");
      const bool paraConsumidor =
          consumidor && (consumidor->AsString() == "S" || kind == TTipoMovimento::ItensAtendimento);
      natureza = Codigo(q,
                        std::string("select codigo from naturezanota where padrao = :um and "
                                    "coalesce(servico, 0) = 0") +
                            (paraConsumidor ? " order by consumidor desc, codigo limit 1"
                                            : " and consumidor = 'N' order by codigo limit 1"),
                        "um", 1);
    }
    if (natureza < 1) throw ENotaFiscal("Natureza padrão da nota não definido!");
    g.natureza = natureza;
    q.Close();
    q.SetSQL("select mensagem from mensagenspadrao where codigo = :codigo");
    q.ParamByName("codigo").SetAsInteger(natureza);
    q.Open();
    dados += q.FieldByName("mensagem").AsString();
    q.Close();
  }
  InteiroNotaFiscalCabecalho(n, "natureza", g.natureza);
  TextoNotaFiscalCabecalho(n, "dadosadicionais", dados);

  if (n.FieldByName("especie").AsString().empty()) TextoNotaFiscalCabecalho(n, "especie", "VOLUME");
  if (n.FieldByName("pesobruto").AsFloat() <= 0 && g.pesoBruto > 0)
    n.FieldByName("pesobruto").SetAsFloat(g.pesoBruto);
  if (n.FieldByName("pesoliquido").AsFloat() <= 0 && g.pesoLiquido > 0)
    n.FieldByName("pesoliquido").SetAsFloat(g.pesoLiquido);
  TextoNotaFiscalCabecalho(n, "nota", "");
  if (servidor > 0) {
    const int terminal = g.multipla && g.clientes_dif ? par.clienteterminal : g.clienteServidor;
    if (terminal > 0) InteiroNotaFiscalCabecalho(n, "cliente", terminal);
    InteiroNotaFiscalCabecalho(n, "transportadora", g.transportadoraServidor);
    InteiroNotaFiscalCabecalho(n, "condicao", g.condicaoServidor);
  }
  TextoNotaFiscalCabecalho(n, "sincronizado", std::string(kNaoSincronizado));
  TextoNotaFiscalCabecalho(n, "cpf_cliente", _cpfcnpj);
  InteiroNotaFiscalCabecalho(n, "vendedor", c.FindField("realizado") ? c.FieldByName("realizado").AsInteger() : 0);

  // The delivery place, whole or not at all: an order's note reads it from the orders; the
  // other kinds whose header is an order (a receivable's, an equipment sale's) carry it there.
  const auto entrega = [&n](const db::TDataSet& d) {
    const auto s = [&d](const char* nome) { return d.FieldByName(nome).AsString(); };
    if (s("entrega_endereco").empty() || s("entrega_nome").empty() || s("entrega_bairro").empty())
      return;
    for (const char* nome : {"entrega_nome", "entrega_endereco", "entrega_numero",
                             "entrega_bairro", "entrega_complemento", "entrega_cnpj_cpf"})
      TextoNotaFiscalCabecalho(n, nome, s(nome));
    InteiroNotaFiscalCabecalho(n, "entrega_cidade", d.FieldByName("entrega_cidade").AsInteger());
    InteiroNotaFiscalCabecalho(n, "entrega_cep", rtl::StrToIntDef(common::SoNumeros(s("entrega_cep")), 0));
  };
  if (kind == TTipoMovimento::Pedido) {
    q.Close();
    q.SetSQL(
        "select entrega_nome, entrega_endereco, entrega_numero, entrega_bairro,\n"
        "  entrega_cidade, entrega_cep, entrega_complemento, entrega_cnpj_cpf\n"
        "from pedido where codigo in (" +
        g.codigos + ") order by codigo limit 1");
    q.Open();
    if (!q.IsEmpty()) entrega(q);
    q.Close();
  } else if (!c.IsEmpty() && c.FindField("entrega_endereco")) {
    entrega(c);
  }

  if (par.controlavendaterceiro == "S") {
    q.Close();
    q.SetSQL(
        "select coalesce(sum(case when pc.bonificado = 'S' then 0 else t.valor end), 0)\n"
        "from items_pedido i\njoin produto p on p.codigo = i.produto\n"
        "join produto_composto pc on pc.produto = i.produto\n"
        "left join (select produto, max(valor) as valor from items_tabela where tabela = :tabela\n"
        "  group by produto) t on t.produto = pc.componente\n"
        "where i.pedido in (" +
        g.codigos +
        ") and p.desmembra_nota = 'S'\n"
        "and coalesce(p.servico, 'N') <> 'S' and i.tipo = 'S' and i.valor > 0");
    q.ParamByName("tabela").SetAsInteger(par.tabelapadrao);
    q.Open();
    n.FieldByName("totalproduto").SetAsFloat(q.Fields(0).AsFloat());
    q.Close();
  }

  n.Post();
  g.codigoNota = n.FieldByName("codigo").AsInteger();
}

}  // namespace emission
