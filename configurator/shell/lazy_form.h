#pragma once

#include <functional>
#include <memory>

// A form made the first time it is needed, so that the start shows the main
// window without building every editor first. The form then lives as long
// as this object (its parent window's lifetime).
template <class Form> class LazyForm
{
public:
    explicit LazyForm(std::function<std::unique_ptr<Form>()> make)
        : m_make(std::move(make))
    {
    }

    Form &get()
    {
        if (!m_form)
            m_form = m_make();
        return *m_form;
    }
    Form *operator->() { return &get(); }
    bool exists() const { return bool(m_form); }

    // Runs `apply` on the form only if it was made (a language change needs
    // to reach the forms that exist; the others read it when made).
    void ifExists(const std::function<void(Form &)> &apply)
    {
        if (m_form)
            apply(*m_form);
    }

private:
    std::function<std::unique_ptr<Form>()> m_make;
    std::unique_ptr<Form> m_form;
};
