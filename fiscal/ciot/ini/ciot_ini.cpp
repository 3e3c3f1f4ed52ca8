#include "fiscal/ciot/ini/ciot_ini.h"

#include <functional>
#include <set>
#include <string>

#include "fiscal/ciot/ciot_exception.h"
#include "fiscal/ciot/model/ciot.h"
#include "fiscal/nfe/intercambio/ini_intercambio.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/strings.h"

namespace ciot {

namespace {

namespace ic = nfe::intercambio;

constexpr int kMaxItens = 999;
constexpr int kMaxVeiculos = 9;

// One description of each group's keys serves both directions: the writer puts every value
// into the current section, the reader takes it back from there.
class TCampos {
public:
  virtual ~TCampos() = default;
  virtual bool Escrevendo() const = 0;
  void Secao(const std::string& s) {
    if (Escrevendo() && !usadas_.insert(rtl::LowerCase(s)).second)
      throw ERUViCIOTException("CIOT Inconsistente para gerar INI. Seção [" + s +
                               "] gerada duas vezes.");
    secao_ = s;
  }
  // Back to a section already written, after a list.
  void Voltar(const std::string& s) { secao_ = s; }
  const std::string& SecaoAtual() const { return secao_; }
  virtual void Texto(const char* k, std::string& v) = 0;
  virtual void Inteiro(const char* k, int& v) = 0;
  virtual void Real(const char* k, double& v) = 0;
  virtual void Data(const char* k, rtl::TDateTime& v) = 0;
  virtual void Flag(const char* k, bool& v) = 0;
  // The code text; `padrao` is the reader's value for a missing key.
  virtual void Codigo(const char* k, std::string& v, const char* padrao) = 0;
  // The marker of a list item in section s, "FIM" when missing (reading only).
  virtual std::string Marcador(const std::string& s, const char* k) const = 0;

private:
  std::string secao_;
  std::set<std::string> usadas_;
};

class TEscritaCiotIni : public TCampos {
public:
  explicit TEscritaCiotIni(rtl::TMemIniFile& ini) : e_(ini) {}
  bool Escrevendo() const override { return true; }
  void Texto(const char* k, std::string& v) override { e_.Texto(SecaoAtual(), k, v); }
  void Inteiro(const char* k, int& v) override { e_.Inteiro(SecaoAtual(), k, v); }
  void Real(const char* k, double& v) override { e_.Real(SecaoAtual(), k, v); }
  void Data(const char* k, rtl::TDateTime& v) override { e_.Data(SecaoAtual(), k, v); }
  void Flag(const char* k, bool& v) override { e_.Inteiro(SecaoAtual(), k, v ? 1 : 0); }
  void Codigo(const char* k, std::string& v, const char*) override {
    e_.Texto(SecaoAtual(), k, v);
  }
  std::string Marcador(const std::string&, const char*) const override { return ""; }

private:
  ic::TEscritorIni e_;
};

class TLeitura : public TCampos {
public:
  explicit TLeitura(const rtl::TMemIniFile& ini) : ini_(ini), l_(ini) {}
  bool Escrevendo() const override { return false; }
  void Texto(const char* k, std::string& v) override { v = l_.Ler(SecaoAtual(), k); }
  void Inteiro(const char* k, int& v) override {
    v = static_cast<int>(l_.Inteiro(SecaoAtual(), {k}, 0));
  }
  void Real(const char* k, double& v) override { v = l_.Real(SecaoAtual(), {k}, 0); }
  void Data(const char* k, rtl::TDateTime& v) override {
    try {
      v = l_.Data(SecaoAtual(), {k});
    } catch (const rtl::EConvertError&) {
      v = 0;  // a value not in the date form reads as no date
    }
  }
  void Flag(const char* k, bool& v) override {
    v = l_.Inteiro(SecaoAtual(), {k}, 0) != 0;
  }
  void Codigo(const char* k, std::string& v, const char* padrao) override {
    v = l_.Ler(SecaoAtual(), k, padrao);
  }
  std::string Marcador(const std::string& s, const char* k) const override {
    return rtl::Trim(ini_.ReadString(s, k, ic::kFim));
  }

private:
  const rtl::TMemIniFile& ini_;
  ic::TLeitorIni l_;
};

template <class E>
void Cod(TCampos& c, const char* k, E& v, std::string (*para)(E),
         E (*de)(bool&, const std::string&), const char* padrao) {
  std::string s = c.Escrevendo() ? para(v) : std::string();
  c.Codigo(k, s, padrao);
  if (!c.Escrevendo()) {
    bool ok = false;
    v = de(ok, s);
  }
}

// A numbered list: the writer writes every item in its section; the reader appends one
// item per section whose marker is filled, up to the first that is not.
template <class Item>
void Lista(TCampos& c, rtl::TOwnedCollection<Item>& lista,
           const std::function<std::string(int)>& nome, const char* marcador, int maximo,
           const char* grupo, const std::function<void(Item&)>& porItem) {
  const std::string retorno = c.SecaoAtual();
  if (c.Escrevendo()) {
    if (lista.Count() > maximo)
      throw ERUViCIOTException("CIOT Inconsistente para gerar INI. " + std::string(grupo) +
                               " com mais de " + std::to_string(maximo) + " itens.");
    for (int i = 0; i < lista.Count(); ++i) {
      c.Secao(nome(i + 1));
      porItem(lista.Items(i));
    }
  } else {
    for (int n = 1;; ++n) {
      const std::string s = nome(n);
      const std::string m = c.Marcador(s, marcador);
      if (m.empty() || m == ic::kFim) break;
      if (n > maximo)
        throw ERUViCIOTException("INI do CIOT com mais de " + std::to_string(maximo) +
                                 " itens na lista " + grupo + ".");
      c.Secao(s);
      porItem(lista.New());
    }
  }
  c.Voltar(retorno);
}

void BancariosCiotIni(TCampos& c, TInformacoesBancarias& b) {
  c.Texto("InstituicaoBancaria", b.InstituicaoBancaria);
  c.Texto("Agencia", b.Agencia);
  c.Texto("Conta", b.Conta);
  Cod(c, "TipoConta", b.TipoConta, TipoContaToCodigo, CodigoToTipoConta, "0");
}

void Telefones(TCampos& c, TTelefones& t, const std::string& prefixo) {
  const auto par = [&](const char* nome, TTelefone& f) {
    const std::string ddd = prefixo + nome + ".DDD", num = prefixo + nome + ".Numero";
    c.Inteiro(ddd.c_str(), f.DDD);
    c.Inteiro(num.c_str(), f.Numero);
  };
  par("Celular", t.Celular);
  par("Fixo", t.Fixo);
  par("Fax", t.Fax);
}

void Pessoa(TCampos& c, TPessoa& p) {
  c.Texto("NomeOuRazaoSocial", p.NomeOuRazaoSocial);
  c.Texto("CpfOuCnpj", p.CpfOuCnpj);
  c.Texto("Bairro", p.Endereco.Bairro);
  c.Texto("Rua", p.Endereco.Rua);
  c.Texto("Numero", p.Endereco.Numero);
  c.Texto("Complemento", p.Endereco.Complemento);
  c.Texto("CEP", p.Endereco.CEP);
  c.Inteiro("CodigoMunicipio", p.Endereco.CodigoMunicipio);
  c.Texto("EMail", p.EMail);
  Telefones(c, p.Telefones, "");
}

void NotaFiscal(TCampos& c, TNotaFiscalCollectionItem& n) {
  c.Texto("Numero", n.Numero);
  c.Texto("Serie", n.Serie);
  c.Texto("CnpjEmissor", n.CnpjEmissor);
  c.Data("Data", n.Data);
  c.Real("ValorTotal", n.ValorTotal);
  c.Real("ValorDaMercadoriaPorUnidade", n.ValorDaMercadoriaPorUnidade);
  c.Inteiro("CodigoNCMNaturezaCarga", n.CodigoNCMNaturezaCarga);
  c.Texto("DescricaoDaMercadoria", n.DescricaoDaMercadoria);
  Cod(c, "UnidadeDeMedidaDaMercadoria", n.UnidadeDeMedidaDaMercadoria,
      UnidadeDeMedidaDaMercadoriaToCodigo, CodigoToUnidadeDeMedidaDaMercadoria, "0");
  Cod(c, "TipoDeCalculo", n.TipoDeCalculo, ViagemTipoDeCalculoToCodigo,
      CodigoToViagemTipoDeCalculo, "1");
  c.Real("ValorDoFretePorUnidadeDeMercadoria", n.ValorDoFretePorUnidadeDeMercadoria);
  c.Real("QuantidadeDaMercadoriaNoEmbarque", n.QuantidadeDaMercadoriaNoEmbarque);
  Cod(c, "ToleranciaDePerdaDeMercadoria.Tipo", n.ToleranciaDePerdaDeMercadoria.Tipo,
      TipoProporcaoToCodigo, CodigoToTipoProporcao, "0");
  c.Real("ToleranciaDePerdaDeMercadoria.Valor", n.ToleranciaDePerdaDeMercadoria.Valor);
  TDiferencaDeFrete& d = n.DiferencaDeFrete;
  Cod(c, "DiferencaDeFrete.Tipo", d.Tipo, DiferencaFreteToCodigo, CodigoToDiferencaFrete, "1");
  Cod(c, "DiferencaDeFrete.Base", d.Base, DiferencaFreteBaseCalculoToCodigo,
      CodigoToDiferencaFreteBaseCalculo, "1");
  const auto margem = [&](const char* tipo, const char* valor, TDiferencaFreteMargem& m) {
    Cod(c, tipo, m.Tipo, TipoProporcaoToCodigo, CodigoToTipoProporcao, "0");
    c.Real(valor, m.Valor);
  };
  margem("Tolerancia.Tipo", "Tolerancia.Valor", d.Tolerancia);
  margem("MargemGanho.Tipo", "MargemGanho.Valor", d.MargemGanho);
  margem("MargemPerda.Tipo", "MargemPerda.Valor", d.MargemPerda);
}

std::string Numerada(const char* nome, int n, int digitos = 3) {
  return ic::Numerada(nome, n, digitos);
}

void Viagens(TCampos& c, TViagemCollection& viagens) {
  int indice = 0;
  Lista<TViagemCollectionItem>(
      c, viagens, [](int n) { return Numerada("Viagem", n); }, "DocumentoViagem", kMaxItens,
      "Viagem", [&](TViagemCollectionItem& v) {
        const int i = ++indice;
        c.Texto("DocumentoViagem", v.DocumentoViagem);
        c.Inteiro("CodigoMunicipioOrigem", v.CodigoMunicipioOrigem);
        c.Inteiro("CodigoMunicipioDestino", v.CodigoMunicipioDestino);
        c.Texto("CepOrigem", v.CepOrigem);
        c.Texto("CepDestino", v.CepDestino);
        c.Inteiro("DistanciaPercorrida", v.DistanciaPercorrida);
        c.Real("LatitudeOrigem", v.LatitudeOrigem);
        c.Real("LongitudeOrigem", v.LongitudeOrigem);
        c.Real("LatitudeDestino", v.LatitudeDestino);
        c.Real("LongitudeDestino", v.LongitudeDestino);
        TValoresOT& o = v.Valores;
        c.Real("TotalOperacao", o.TotalOperacao);
        c.Real("TotalViagem", o.TotalViagem);
        c.Real("TotalDeAdiantamento", o.TotalDeAdiantamento);
        c.Real("TotalDeQuitacao", o.TotalDeQuitacao);
        c.Real("Combustivel", o.Combustivel);
        c.Real("Pedagio", o.Pedagio);
        c.Real("OutrosCreditos", o.OutrosCreditos);
        c.Texto("JustificativaOutrosCreditos", o.JustificativaOutrosCreditos);
        c.Real("Seguro", o.Seguro);
        c.Real("OutrosDebitos", o.OutrosDebitos);
        c.Texto("JustificativaOutrosDebitos", o.JustificativaOutrosDebitos);
        Cod(c, "TipoPagamento", v.TipoPagamento, TipoPagamentoToCodigo, CodigoToTipoPagamento,
            "1");
        BancariosCiotIni(c, v.InformacoesBancarias);
        Lista<TNotaFiscalCollectionItem>(
            c, v.NotasFiscais,
            [i](int n) { return Numerada("NotaFiscal", i) + Numerada("", n); }, "Numero",
            kMaxItens, "NotaFiscal", [&](TNotaFiscalCollectionItem& nf) { NotaFiscal(c, nf); });
      });
}

void Pagamentos(TCampos& c, TPagamentoCollection& pagamentos) {
  Lista<TPagamentoCollectionItem>(
      c, pagamentos, [](int n) { return Numerada("Pagamento", n); }, "IdPagamentoCliente",
      kMaxItens, "Pagamento", [&](TPagamentoCollectionItem& p) {
        c.Texto("IdPagamentoCliente", p.IdPagamentoCliente);
        c.Data("DataDeLiberacao", p.DataDeLiberacao);
        c.Real("Valor", p.Valor);
        Cod(c, "TipoPagamento", p.TipoPagamento, TipoPagamentoToCodigo, CodigoToTipoPagamento,
            "1");
        Cod(c, "Categoria", p.Categoria, TipoCategoriaPagamentoToCodigo,
            CodigoToTipoCategoriaPagamento, "1");
        c.Texto("Documento", p.Documento);
        c.Texto("IndicadorPagamento", p.IndicadorPagamento);
        c.Texto("CpfCnpjCreditado", p.CpfCnpjCreditado);
        c.Inteiro("NumeroParcela", p.NumeroParcela);
        c.Texto("CodigoPagamento", p.CodigoPagamento);
        BancariosCiotIni(c, p.InformacoesBancarias);
        c.Texto("InformacaoAdicional", p.InformacaoAdicional);
        c.Texto("TipoChavePix", p.TipoChavePix);
        c.Texto("ValorChavePix", p.ValorChavePix);
        c.Texto("IdentificadorPix", p.IdentificadorPix);
        c.Texto("CnpjFilialAbastecimento", p.CnpjFilialAbastecimento);
      });
}

void Veiculos(TCampos& c, TVeiculoCollection& veiculos) {
  Lista<TVeiculoCollectionItem>(
      c, veiculos, [](int n) { return Numerada("Veiculo", n, 1); }, "Placa", kMaxVeiculos,
      "Veiculo", [&](TVeiculoCollectionItem& v) {
        std::string placa = v.Placa();
        c.Texto("Placa", placa);
        v.SetPlaca(placa);
      });
}

void ImpostosCiotIni(TCampos& c, TImpostos& i) {
  c.Secao("Impostos");
  c.Real("IRRF", i.IRRF);
  c.Real("SestSenat", i.SestSenat);
  c.Real("INSS", i.INSS);
  c.Real("ISSQN", i.ISSQN);
  c.Real("OutrosImpostos", i.OutrosImpostos);
  c.Texto("DescricaoOutrosImpostos", i.DescricaoOutrosImpostos);
}

void NotasDoRegistro(TCampos& c, TNotaFiscalCollection& notas) {
  Lista<TNotaFiscalCollectionItem>(
      c, notas, [](int n) { return Numerada("NotaFiscal", n); }, "Numero", kMaxItens,
      "NotaFiscal", [&](TNotaFiscalCollectionItem& n) {
        c.Texto("Numero", n.Numero);
        c.Texto("Serie", n.Serie);
        c.Real("QuantidadeDaMercadoriaNoDesembarque", n.QuantidadeDaMercadoriaNoDesembarque);
      });
}

void Adicionar(TCampos& c, TAdicionarOperacao& a) {
  c.Secao("Adicionar");
  Cod(c, "TipoViagem", a.TipoViagem, TipoViagemToCodigo, CodigoToTipoViagem, "0");
  Cod(c, "TipoPagamento", a.TipoPagamento, TipoPagamentoToCodigo, CodigoToTipoPagamento, "1");
  c.Flag("BloquearNaoEquiparado", a.BloquearNaoEquiparado);
  c.Texto("MatrizCNPJ", a.MatrizCNPJ);
  c.Texto("FilialCNPJ", a.FilialCNPJ);
  c.Texto("IdOperacaoCliente", a.IdOperacaoCliente);
  c.Data("DataInicioViagem", a.DataInicioViagem);
  c.Data("DataFimViagem", a.DataFimViagem);
  c.Inteiro("CodigoNCMNaturezaCarga", a.CodigoNCMNaturezaCarga);
  c.Real("PesoCarga", a.PesoCarga);
  Cod(c, "TipoEmbalagem", a.TipoEmbalagem, TipoEmbalagemToCodigo, CodigoToTipoEmbalagem, "0");
  c.Texto("CodigoIdentificacaoOperacaoPrincipal", a.CodigoIdentificacaoOperacaoPrincipal);
  Cod(c, "EntregaDocumentacao", a.EntregaDocumentacao, EntregaDocumentacaoToCodigo,
      CodigoToEntregaDocumentacao, "0");
  c.Inteiro("QuantidadeSaques", a.QuantidadeSaques);
  c.Inteiro("QuantidadeTransferencias", a.QuantidadeTransferencias);
  c.Real("ValorSaques", a.ValorSaques);
  c.Real("ValorTransferencias", a.ValorTransferencias);
  Cod(c, "CodigoTipoCarga", a.CodigoTipoCarga, TipoCargaToCodigo, CodigoToTipoCarga, "0");
  c.Flag("AltoDesempenho", a.AltoDesempenho);
  c.Flag("ComposicaoVeicular", a.ComposicaoVeicular);
  c.Flag("RetornoVazio", a.RetornoVazio);

  Viagens(c, a.Viagens);
  ImpostosCiotIni(c, a.Impostos);
  Pagamentos(c, a.Pagamentos);
  c.Secao("Contratado");
  c.Texto("CpfOuCnpj", a.Contratado.CpfOuCnpj);
  c.Texto("RNTRC", a.Contratado.RNTRC);
  c.Secao("Motorista");
  c.Texto("CpfOuCnpj", a.Motorista.CpfOuCnpj);
  c.Texto("CNH", a.Motorista.CNH);
  c.Inteiro("DDD", a.Motorista.Celular.DDD);
  c.Inteiro("Numero", a.Motorista.Celular.Numero);
  c.Secao("Destinatario");
  Pessoa(c, a.Destinatario);
  c.Secao("Contratante");
  Pessoa(c, a.Contratante);
  c.Flag("ResponsavelPeloPagamento", a.Contratante.ResponsavelPeloPagamento);
  c.Texto("RNTRC", a.Contratante.RNTRC);
  const auto responsavel = [&](const char* secao, TPessoa& p) {
    c.Secao(secao);
    Pessoa(c, p);
    c.Flag("ResponsavelPeloPagamento", p.ResponsavelPeloPagamento);
  };
  responsavel("SubContratante", a.Subcontratante);
  responsavel("Consignatario", a.Consignatario);
  responsavel("TomadorServico", a.TomadorServico);
  responsavel("Remetente", a.Remetente);
  responsavel("ProprietarioCarga", a.ProprietarioCarga);
  c.Texto("RNTRC", a.ProprietarioCarga.RNTRC);
  Veiculos(c, a.Veiculos);
  Lista<TPessoa>(
      c, a.ContratantesCargaFracionada,
      [](int n) { return Numerada("ContratantesCargaFracionada", n); }, "CpfOuCnpj", kMaxItens,
      "ContratantesCargaFracionada", [&](TPessoa& p) { c.Texto("CpfOuCnpj", p.CpfOuCnpj); });
  const auto observacoes = [&](const char* nome, TMensagemCollection& lista) {
    Lista<TMensagemCollectionItem>(
        c, lista, [nome](int n) { return Numerada(nome, n); }, "Mensagem", kMaxItens, nome,
        [&](TMensagemCollectionItem& m) { c.Texto("Mensagem", m.Mensagem); });
  };
  observacoes("ObservacoesAoTransportador", a.ObservacoesAoTransportador);
  observacoes("ObservacoesAoCredenciado", a.ObservacoesAoCredenciado);
}

void Retificar(TCampos& c, TRetificarOperacao& r) {
  c.Secao("Retificar");
  c.Texto("CodigoIdentificacaoOperacao", r.CodigoIdentificacaoOperacao);
  c.Data("DataInicioViagem", r.DataInicioViagem);
  c.Data("DataFimViagem", r.DataFimViagem);
  c.Inteiro("CodigoNCMNaturezaCarga", r.CodigoNCMNaturezaCarga);
  c.Real("PesoCarga", r.PesoCarga);
  c.Inteiro("CodigoMunicipioOrigem", r.CodigoMunicipioOrigem);
  c.Inteiro("CodigoMunicipioDestino", r.CodigoMunicipioDestino);
  c.Inteiro("QuantidadeSaques", r.QuantidadeSaques);
  c.Inteiro("QuantidadeTransferencias", r.QuantidadeTransferencias);
  c.Real("ValorSaques", r.ValorSaques);
  c.Real("ValorTransferencias", r.ValorTransferencias);
  Cod(c, "CodigoTipoCarga", r.CodigoTipoCarga, TipoCargaToCodigo, CodigoToTipoCarga, "0");
  c.Texto("CepOrigem", r.CepOrigem);
  c.Texto("CepDestino", r.CepDestino);
  c.Inteiro("DistanciaPercorrida", r.DistanciaPercorrida);
  Veiculos(c, r.Veiculos);
}

// The sections of the operation; Login and Logout are the reader's and writer's own.
void OperacaoCiotIni(TCampos& c, TCIOT& ciot) {
  const TpOperacao op = ciot.Integradora.Operacao;
  switch (op) {
    case opLogin:
    case opLogout:
      break;
    case opGravarProprietario: {
      TGravarProprietario& g = ciot.GravarProprietario;
      c.Secao("GravarProprietario");
      c.Texto("CNPJ", g.CNPJ);
      Cod(c, "TipoPessoa", g.TipoPessoa, TipoPessoaToCodigo, CodigoToTipoPessoa, "0");
      c.Texto("RazaoSocial", g.RazaoSocial);
      c.Texto("RNTRC", g.RNTRC);
      c.Texto("Bairro", g.Endereco.Bairro);
      c.Texto("Rua", g.Endereco.Rua);
      c.Texto("Numero", g.Endereco.Numero);
      c.Texto("Complemento", g.Endereco.Complemento);
      c.Texto("CEP", g.Endereco.CEP);
      c.Inteiro("CodigoMunicipio", g.Endereco.CodigoMunicipio);
      Telefones(c, g.Telefones, "");
      break;
    }
    case opGravarVeiculo: {
      TGravarVeiculo& g = ciot.GravarVeiculo;
      c.Secao("GravarVeiculo");
      c.Texto("Placa", g.Placa);
      c.Texto("Renavam", g.Renavam);
      c.Texto("Chassi", g.Chassi);
      c.Texto("RNTRC", g.RNTRC);
      c.Inteiro("NumeroDeEixos", g.NumeroDeEixos);
      c.Inteiro("CodigoMunicipio", g.CodigoMunicipio);
      c.Texto("Marca", g.Marca);
      c.Texto("Modelo", g.Modelo);
      c.Inteiro("AnoFabricacao", g.AnoFabricacao);
      c.Inteiro("AnoModelo", g.AnoModelo);
      c.Texto("Cor", g.Cor);
      c.Inteiro("Tara", g.Tara);
      c.Inteiro("CapacidadeKg", g.CapacidadeKg);
      c.Inteiro("CapacidadeM3", g.CapacidadeM3);
      Cod(c, "TipoRodado", g.TipoRodado, TipoRodadoToCodigo, CodigoToTipoRodado, "0");
      Cod(c, "TipoCarroceria", g.TipoCarroceria, TipoCarroceriaToCodigo, CodigoToTipoCarroceria,
          "0");
      break;
    }
    case opGravarMotorista: {
      TGravarMotorista& g = ciot.GravarMotorista;
      c.Secao("GravarMotorista");
      c.Texto("CPF", g.CPF);
      c.Texto("Nome", g.Nome);
      c.Texto("CNH", g.CNH);
      c.Data("DataNascimento", g.DataNascimento);
      c.Texto("NomeDeSolteiraDaMae", g.NomeDeSolteiraDaMae);
      c.Texto("Endereco.Bairro", g.Endereco.Bairro);
      c.Texto("Endereco.Rua", g.Endereco.Rua);
      c.Texto("Endereco.Numero", g.Endereco.Numero);
      c.Texto("Endereco.Complemento", g.Endereco.Complemento);
      c.Texto("Endereco.CEP", g.Endereco.CEP);
      c.Inteiro("Endereco.CodigoMunicipio", g.Endereco.CodigoMunicipio);
      Telefones(c, g.Telefones, "Telefones.");
      break;
    }
    case opAdicionar:
      Adicionar(c, ciot.AdicionarOperacao);
      break;
    case opAdicionarViagem: {
      TAdicionarViagem& a = ciot.AdicionarViagem;
      c.Secao("AdicionarViagem");
      c.Texto("CodigoIdentificacaoOperacao", a.CodigoIdentificacaoOperacao);
      c.Flag("NaoAdicionarParcialmente", a.NaoAdicionarParcialmente);
      Viagens(c, a.Viagens);
      Pagamentos(c, a.Pagamentos);
      break;
    }
    case opAdicionarPagamento:
      c.Secao("AdicionarPagamento");
      c.Texto("CodigoIdentificacaoOperacao", ciot.AdicionarPagamento.CodigoIdentificacaoOperacao);
      Pagamentos(c, ciot.AdicionarPagamento.Pagamentos);
      break;
    case opObterCodigoIOT:
      c.Secao("ObterCodigoIOT");
      c.Texto("MatrizCNPJ", ciot.ObterCodigoOperacaoTransporte.MatrizCNPJ);
      c.Texto("IdOperacaoCliente", ciot.ObterCodigoOperacaoTransporte.IdOperacaoCliente);
      break;
    case opObterPdf:
      c.Secao("ObterPdf");
      c.Texto("CodigoIdentificacaoOperacao",
              ciot.ObterOperacaoTransportePDF.CodigoIdentificacaoOperacao);
      c.Texto("DocumentoViagem", ciot.ObterOperacaoTransportePDF.DocumentoViagem);
      break;
    case opRetificar:
      Retificar(c, ciot.RetificarOperacao);
      break;
    case opCancelar:
      c.Secao("Cancelar");
      c.Texto("CodigoIdentificacaoOperacao", ciot.CancelarOperacao.CodigoIdentificacaoOperacao);
      c.Texto("Motivo", ciot.CancelarOperacao.Motivo);
      break;
    case opCancelarPagamento:
      c.Secao("CancelarPagamento");
      c.Texto("CodigoIdentificacaoOperacao", ciot.CancelarPagamento.CodigoIdentificacaoOperacao);
      c.Texto("IdPagamentoCliente", ciot.CancelarPagamento.IdPagamentoCliente);
      c.Texto("Motivo", ciot.CancelarPagamento.Motivo);
      break;
    case opEncerrar: {
      TEncerrarOperacao& e = ciot.EncerrarOperacao;
      c.Secao("Encerrar");
      c.Texto("CodigoIdentificacaoOperacao", e.CodigoIdentificacaoOperacao);
      c.Real("PesoCarga", e.PesoCarga);
      c.Inteiro("QuantidadeSaques", e.QuantidadeSaques);
      c.Inteiro("QuantidadeTransferencias", e.QuantidadeTransferencias);
      Viagens(c, e.Viagens);
      Pagamentos(c, e.Pagamentos);
      ImpostosCiotIni(c, e.Impostos);
      break;
    }
    case opConsultarTipoCarga:
      break;
    case opAlterarDataLiberacaoPagamento: {
      TAlterarDataLiberacaoPagamento& a = ciot.AlterarDataLiberacaoPagamento;
      c.Secao("AlterarDataLiberacaoPagamento");
      c.Texto("CodigoIdentificacaoOperacao", a.CodigoIdentificacaoOperacao);
      c.Texto("IdPagamentoCliente", a.IdPagamentoCliente);
      c.Data("DataDeLiberacao", a.DataDeLiberacao);
      c.Texto("Motivo", a.Motivo);
      break;
    }
    case opRegistrarQtdeMercadoriaDesembarque:
      c.Secao("RegistrarQtdeMercadoriaDesembarque");
      c.Texto("CodigoIdentificacaoOperacao",
              ciot.RegistrarQuantidadeDaMercadoriaNoDesembarque.CodigoIdentificacaoOperacao);
      NotasDoRegistro(c, ciot.RegistrarQuantidadeDaMercadoriaNoDesembarque.NotasFiscais);
      break;
    case opRegistrarPagamentoQuitacao:
      c.Secao("RegistrarPagamentoQuitacao");
      c.Texto("CodigoIdentificacaoOperacao",
              ciot.RegistrarPagamentoQuitacao.CodigoIdentificacaoOperacao);
      c.Texto("TokenCompra", ciot.RegistrarPagamentoQuitacao.TokenCompra);
      NotasDoRegistro(c, ciot.RegistrarPagamentoQuitacao.NotasFiscais);
      break;
    default:
      throw rtl::Exception("Opção não implementada: " + OperacaoToStr(op));
  }
}

// An INI text that repeats a section header would merge two groups without a word.
void RecusarSecoesRepetidas(const std::string& argumento) {
  const bool texto = argumento.find('[') != std::string::npos &&
                     argumento.find(']') != std::string::npos &&
                     argumento.find('=') != std::string::npos;
  if (!texto && !rtl::FileExists(argumento)) return;  // the loader reports it
  const std::string conteudo = texto ? argumento : rtl::ReadFileBytes(argumento);
  std::set<std::string> vistas;
  std::size_t inicio = 0;
  while (inicio < conteudo.size()) {
    std::size_t fim = conteudo.find_first_of("\r\n", inicio);
    if (fim == std::string::npos) fim = conteudo.size();
    const std::string linha = rtl::Trim(conteudo.substr(inicio, fim - inicio));
    inicio = fim + 1;
    if (linha.size() < 2 || linha.front() != '[' || linha.back() != ']') continue;
    if (!vistas.insert(rtl::LowerCase(rtl::Trim(linha.substr(1, linha.size() - 2)))).second)
      throw ERUViCIOTException("Seção " + linha + " repetida no INI do CIOT.");
  }
}

}  // namespace

std::string TCIOTIniWriter::GravarIni() const {
  rtl::TMemIniFile ini;
  TEscritaCiotIni c(ini);
  TIntegradora& integradora = ciot_.Integradora;
  c.Secao("infCIOT");
  int operacao = OperacaoToInt(integradora.Operacao);
  c.Inteiro("Operacao", operacao);
  if (integradora.Operacao == opLogin) {
    c.Secao("Login");
    c.Texto("Integrador", integradora.Integrador);
    c.Texto("Usuario", integradora.Usuario);
    c.Texto("Senha", integradora.Senha);
  } else if (integradora.Operacao == opLogout) {
    c.Secao("Logout");
    c.Texto("Token", integradora.Token);
    c.Texto("Integrador", integradora.Integrador);
  }
  OperacaoCiotIni(c, ciot_);
  return ic::TextoIni(ini);
}

bool TCIOTIniReader::LerIni(const std::string& textoOuArquivo) {
  RecusarSecoesRepetidas(textoOuArquivo);
  rtl::TMemIniFile ini;
  ic::CarregarIni(textoOuArquivo, ini);
  TLeitura c(ini);
  TIntegradora& integradora = ciot_.Integradora;
  integradora.Operacao = IntToOperacao(ini.ReadInteger("infCIOT", "Operacao", 0));
  if (integradora.Operacao == opLogin) {
    c.Secao("Login");
    if (!ini.ReadString("Login", "Usuario", "").empty()) {
      c.Texto("Integrador", integradora.Integrador);
      c.Texto("Usuario", integradora.Usuario);
      c.Texto("Senha", integradora.Senha);
    }
  } else if (integradora.Operacao == opLogout) {
    c.Secao("Logout");
    if (!ini.ReadString("Logout", "Token", "").empty()) {
      c.Texto("Token", integradora.Token);
      c.Texto("Integrador", integradora.Integrador);
    }
  }
  OperacaoCiotIni(c, ciot_);
  return true;
}

}  // namespace ciot
