#include "fiscal/nfse_legacy/layouts/nfse_w_assessorpublico.h"

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcHor;
using dfe::tcStr;

constexpr int kTexto = 100;        // names, streets, e-mails
constexpr int kTextoLongo = 4000;  // observations, descriptions
constexpr int kValor = 15;

}  // namespace

std::string TNFSeW_AssesorPublico::ObterNomeArquivo() {
  return rtl::OnlyNumber(NFSe->InfID.ID) + ".xml";
}

bool TNFSeW_AssesorPublico::GerarXml() {
  IniciarGeracao();
  dfe::TGerador& g = Gerador();
  g.SetPrefixo(Prefixo4);
  DefTipos = ServicoEnviar;
  const TNFSe& n = *NFSe;
  const TValores& v = n.Servico.Valores;
  const TDadosTomador& t = n.Tomador;
  const auto texto = [&](const char* tag, int max, const std::string& valor) {
    g.wCampo(tcStr, "", tag, 1, max, 1, valor);
  };
  const auto valor = [&](const char* tag, rtl::Currency c) {
    g.wCampo(tcDe2, "", tag, 1, kValor, 1, c);
  };
  // A federal tax and, when there is one, its retention mark right after it.
  const auto imposto = [&](const char* tag, const char* marca, rtl::Currency c) {
    valor(tag, c);
    if (c > rtl::Currency()) texto(marca, 1, "S");
  };

  g.wGrupo("NOTA");
  texto("LOTE", 15, n.NumeroLote);
  texto("SEQUENCIA", 15, n.IdentificacaoRps.Numero);
  texto("DATAEMISSAO", 10, rtl::FormatDateTime("dd/mm/yyyy", n.DataEmissao));
  g.wCampo(tcHor, "", "HORAEMISSAO", 1, 8, 1, n.DataEmissao);
  const std::string incidencia = std::to_string(n.Servico.MunicipioIncidencia);
  const bool fora = n.Servico.CodigoMunicipio != incidencia;
  texto("LOCAL", 1, fora ? "F" : "D");
  if (fora) {
    texto("UFFORA", 2, n.Servico.UFPrestacao);
    texto("MUNICIPIOFORA", 7, incidencia);
  }
  texto("SITUACAO", 10, n.Situacao);
  texto("RETIDO", 1, v.IssRetido == stRetencao ? "S" : "N");
  texto("ATIVIDADE", 10, n.Servico.ItemListaServico);
  g.wCampo(tcDe2, "", "ALIQUOTAAPLICADA", 1, kValor, 1, v.Aliquota);
  valor("DEDUCAO", v.ValorDeducoes);
  valor("IMPOSTO", v.valorOutrasRetencoes);
  valor("RETENCAO", v.ValorIssRetido);
  texto("OBSERVACAO", kTextoLongo, n.Servico.Discriminacao);
  texto("CPFCNPJ", 18, t.IdentificacaoTomador.CpfCnpj);
  texto("RGIE", 20, t.IdentificacaoTomador.InscricaoEstadual);
  texto("NOMERAZAO", kTexto, t.RazaoSocial);
  texto("NOMEFANTASIA", kTexto, t.RazaoSocial);
  texto("MUNICIPIO", 7, t.Endereco.CodigoMunicipio);
  texto("BAIRRO", kTexto, t.Endereco.Bairro);
  texto("CEP", 9, t.Endereco.CEP);
  texto("PREFIXO", 10, "RUA");
  texto("LOGRADOURO", kTexto, t.Endereco.Endereco);
  texto("COMPLEMENTO", kTexto, t.Endereco.Complemento);
  texto("NUMERO", 10, t.Endereco.Numero);
  texto("EMAIL", kTexto, t.Contato.Email);
  texto("DENTROPAIS", 1, "S");
  imposto("PIS", "RETPIS", v.ValorPis);
  imposto("COFINS", "RETCOFINS", v.ValorCofins);
  imposto("INSS", "RETINSS", v.ValorInss);
  imposto("IR", "RETIR", v.ValorIr);
  imposto("CSLL", "RETCSLL", v.ValorCsll);
  GerarServicos();
  g.wGrupo("/NOTA");
  return g.ListaDeAlertas().Count() == 0;
}

void TNFSeW_AssesorPublico::GerarServicos() {
  dfe::TGerador& g = Gerador();
  const TItemServicoCollection& itens = NFSe->Servico.ItemServico;
  g.wGrupo("SERVICOS");
  for (int i = 0; i < itens.Count(); ++i) {
    const TItemServicoCollectionItem& item = itens.Items(i);
    g.wGrupo("SERVICO");
    g.wCampo(tcStr, "", "DESCRICAO", 1, kTextoLongo, 1, item.Descricao);
    g.wCampo(tcDe2, "", "VALORUNIT", 1, kValor, 1, item.ValorUnitario);
    g.wCampo(tcDe4, "", "QUANTIDADE", 1, kValor, 1, item.Quantidade);
    g.wCampo(tcDe2, "", "DESCONTO", 1, kValor, 1, item.DescontoIncondicionado);
    g.wGrupo("/SERVICO");
  }
  g.wGrupo("/SERVICOS");
}

}  // namespace nfse_legacy
